// Feeds arbitrary bytes to the package locator and the script reader, both as a whole setup
// file and as a bare package body. Whatever it refuses it refuses with a message, and what
// loads must hold together.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "format/ScriptReader.h"
#include "format/SetupFile.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

void ReadBody(std::string_view body) {
    const Result<PackageScript> read = ReadPackageScript(body);
    if (!read) {
        Check(!read.Error().empty());
        return;
    }
    const PackageScript& script = *read;
    Check(script.HeaderLines.size() == kHeaderLineCount);
    Check(script.RegistryLines.size() % kRegistryEntryLines == 0);
    Check(script.ShortcutLines.size() % kShortcutEntryLines == 0);
    Check(script.FileLines.size() % kFileEntryLines == 0);
    Check(script.ScriptLength >= 2 * kHeaderLineCount);
    Check(static_cast<size_t>(script.ScriptLength) <= body.size());
    Check(script.LicenseText.size() == script.Header(Line::LicenseText).size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Result<PackageLocation> location = LocatePackage(bytes);
    if (location) {
        Check(location->BodyOffset + location->BodySize + 4 <= size);
        ReadBody(bytes.substr(location->BodyOffset, location->BodySize));
    } else {
        Check(!location.Error().empty());
    }
    ReadBody(bytes);
    return 0;
}
