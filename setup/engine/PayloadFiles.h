// The payload files of the package: their entries and the progress bar they drive.
#pragma once

#include <cstdint>
#include <string>

#include "common/Result.h"
#include "setup/engine/PayloadNames.h"

struct PackageScript;

constexpr int kProgressBarWidth = 456;
constexpr int kProgressBarHeight = 16;

// Width of the bar after `done` of `total` files: done / total of the full width, truncated
// toward zero (152, 304, 456 for three files). No files, no bar.
int ProgressWidth(int done, int total);

struct PayloadFile {
    std::string FileName;  // relative to the install folder, may hold sub-folders
    int32_t FileSize = 0;
    int32_t FileAttributes = 0;
};
// File entry i of the script; fails on a size or attribute line that is no integer.
Result<PayloadFile> PayloadFileAt(const PackageScript& script, int i);
// The names of the script's first `count` file entries, as the plan takes them: views into the
// script itself, which must outlive them.
class ScriptPayloadNames final : public PayloadNames {
public:
    ScriptPayloadNames(const PackageScript& script, size_t count)
        : script_(script), count_(count) {}
    size_t Count() const override { return count_; }
    std::string_view Name(size_t i) const override;

private:
    const PackageScript& script_;
    size_t count_;
};

// The part of a path after its last backslash.
std::string FileNamePart(const std::string& path);
// Everything up to and including the last backslash, or empty.
std::string FolderPart(const std::string& path);

// Sum of the file sizes in KB, rounded up, for the list of installed programs; fails like
// PayloadFileAt, or on a file count that is no integer.
Result<uint32_t> PayloadSizeKb(const PackageScript& script);
