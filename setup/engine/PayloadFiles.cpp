#include "setup/engine/PayloadFiles.h"

#include <algorithm>

#include "setup/package/format/PackageScript.h"
#include "setup/package/format/ValueForms.h"

int ProgressWidth(int done, int total) {
    if (total <= 0) return 0;
    // Whole numbers give the exact floor; a floating quotient can land a hair below a whole
    // pixel and lose it.
    return static_cast<int>(static_cast<int64_t>(done) * kProgressBarWidth / total);
}

PayloadFile PayloadFileAt(const PackageScript& script, int i) {
    const auto entry = static_cast<std::size_t>(i);
    return {script.Entry(entry, FileLine::FileName),
            ParseInteger(script.Entry(entry, FileLine::FileSize)),
            ParseInteger(script.Entry(entry, FileLine::FileAttributes))};
}

std::string FileNamePart(const std::string& path) {
    const auto slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderPart(const std::string& path) {
    const auto slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

uint32_t PayloadSizeKb(const PackageScript& script) {
    const int count = ParseInteger(script.Header(Line::FileCount));
    uint64_t bytes = 0;
    for (int i = 0; i < count; ++i) bytes += std::max(0, PayloadFileAt(script, i).FileSize);
    return static_cast<uint32_t>((bytes + 1023) / 1024);
}
