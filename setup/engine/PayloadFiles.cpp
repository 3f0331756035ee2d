/*
 * Reads the payload's file entries from the package script and derives from them the progress
 * bar's width, the parts of a path and the payload's total size.
 */
#include "setup/engine/PayloadFiles.h"

#include <algorithm>

#include "format/PackageScript.h"
#include "format/ValueForms.h"

int ProgressWidth(int done, int total) {
    if (total <= 0) return 0;
    // Whole numbers give the exact floor; a floating quotient can land a hair below a whole
    // pixel and lose it.
    return static_cast<int>(static_cast<int64_t>(done) * kProgressBarWidth / total);
}

Result<PayloadFile> PayloadFileAt(const PackageScript& script, int i) {
    const auto entry = static_cast<std::size_t>(i);
    const Result<int32_t> size = ParseInteger(script.Entry(entry, FileLine::FileSize));
    if (!size) return Fail(size.Error());
    const Result<int32_t> attributes = ParseInteger(script.Entry(entry, FileLine::FileAttributes));
    if (!attributes) return Fail(attributes.Error());
    return PayloadFile{std::string(script.Entry(entry, FileLine::FileName)), *size, *attributes};
}

std::string_view ScriptPayloadNames::Name(size_t i) const {
    return script_.Entry(i, FileLine::FileName);
}

// "a\b\c.txt" gives "c.txt", and FolderPart below gives "a\b\".
std::string FileNamePart(const std::string& path) {
    const auto slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderPart(const std::string& path) {
    const auto slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A count of zero or less gives 0 KB, and a negative size counts as zero. Sizes of 1 and 1024
// bytes sum to 1025, and (1025 + 1023) / 1024 gives 2 KB.
Result<uint32_t> PayloadSizeKb(const PackageScript& script) {
    const Result<int32_t> count = ParseInteger(script.Header(Line::FileCount));
    if (!count) return Fail(count.Error());
    uint64_t bytes = 0;
    for (int i = 0; i < *count; ++i) {
        const Result<PayloadFile> file = PayloadFileAt(script, i);
        if (!file) return Fail(file.Error());
        bytes += std::max(0, file->FileSize);
    }
    return static_cast<uint32_t>((bytes + 1023) / 1024);
}
