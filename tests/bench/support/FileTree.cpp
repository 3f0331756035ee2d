#include "tests/bench/support/FileTree.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/Unique.h"
#include "tests/wine/support/Utf8.h"

namespace {

FileMark MarkOf(const std::wstring& path) {
    UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) return {kUnreadable, {}};
    Sha256 hash;
    // One block for every file: a block made for each would cost a tree of many small files
    // far more than their reading (every page of it zeroed and given back, file after file).
    static std::vector<char> block(1 << 20);
    uint64_t size = 0;
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file.Get(), block.data(), static_cast<DWORD>(block.size()), &got,
                        nullptr)) {
            return {kUnreadable, {}};
        }
        if (got == 0) break;
        hash.Update(block.data(), got);
        size += got;
    }
    return {size, hash.Finish()};
}

void AddFiles(const std::wstring& folder, const std::wstring& relative, FileTree& tree) {
    WIN32_FIND_DATAW data;
    UniqueFind find(::FindFirstFileW((folder + relative + L"*").c_str(), &data));
    if (!find) return;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            AddFiles(folder, relative + name + L"\\", tree);
        } else {
            tree[relative + name] = MarkOf(folder + relative + name);
        }
    } while (::FindNextFileW(find.Get(), &data));
}

}  // namespace

FileTree ReadFileTree(const std::wstring& folder) {
    FileTree tree;
    AddFiles(folder.empty() || folder.back() == L'\\' ? folder : folder + L'\\', L"", tree);
    return tree;
}

std::vector<std::string> TreeDifferences(const FileTree& expected, const FileTree& found) {
    std::vector<std::string> differences;
    for (const auto& [path, mark] : expected) {
        const auto there = found.find(path);
        if (there == found.end()) {
            differences.push_back(ToUtf8(path) + ": missing");
        } else if (there->second.Size == kUnreadable) {
            differences.push_back(ToUtf8(path) + ": cannot be read");
        } else if (there->second.Size != mark.Size) {
            differences.push_back(ToUtf8(path) + ": " + std::to_string(there->second.Size) +
                                  " bytes instead of " + std::to_string(mark.Size));
        } else if (there->second.Digest != mark.Digest) {
            differences.push_back(ToUtf8(path) + ": other content of the same size");
        }
    }
    for (const auto& [path, mark] : found) {
        if (!expected.count(path)) differences.push_back(ToUtf8(path) + ": not in the source");
    }
    return differences;
}

bool FolderMatches(const FileTree& source, const std::wstring& folder, const std::wstring& record) {
    FileTree found = ReadFileTree(folder);
    std::vector<std::string> differences;
    if (!record.empty() && found.erase(record) == 0) {
        differences.push_back(ToUtf8(record) + ": missing, the installer's record");
    }
    for (std::string& difference : TreeDifferences(source, found)) {
        differences.push_back(std::move(difference));
    }
    if (differences.empty()) return true;
    std::printf("%s does not hold the source's files: %zu differences\n", ToUtf8(folder).c_str(),
                differences.size());
    for (size_t i = 0; i < std::min<size_t>(differences.size(), 10); ++i) {
        std::printf("  %s\n", differences[i].c_str());
    }
    return false;
}
