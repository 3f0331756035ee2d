// The files under a folder with their sizes and SHA-256 digests, so that a benchmark can show
// that the run it timed wrote every file of the payload's source, byte for byte, and nothing
// else. A figure is only printed for a run whose files match.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "format/Sha256.h"

struct FileMark {
    uint64_t Size = 0;
    Sha256Digest Digest{};
    bool operator==(const FileMark&) const = default;
};

// Relative path (backslashes, as found) to its mark.
using FileTree = std::map<std::wstring, FileMark>;

// The size of a file that cannot be read; no source file has it.
constexpr uint64_t kUnreadable = UINT64_MAX;

// Every file under folder, read whole. An empty tree when the folder is missing.
FileTree ReadFileTree(const std::wstring& folder);

// One line for each file missing from found, differing in size or content, or there without
// being in expected; empty when the two match.
std::vector<std::string> TreeDifferences(const FileTree& expected, const FileTree& found);

// Whether folder holds exactly the files of source, and the installer's record when one is named
// (a file it writes beside the payload, there but not held against the source); when it does
// not, the differences (the first ten) are printed to standard output.
bool FolderMatches(const FileTree& source, const std::wstring& folder,
                   const std::wstring& record = {});
