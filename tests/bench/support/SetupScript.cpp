#include "tests/bench/support/SetupScript.h"

#include <windows.h>

#include <algorithm>

#include "common/Unique.h"
#include "format/ScriptReader.h"
#include "format/SetupFile.h"

std::optional<SetupScript> ReadSetupScript(const std::wstring& setupFile) {
    UniqueFile file(::CreateFileW(setupFile.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
    LARGE_INTEGER size;
    if (!file || !::GetFileSizeEx(file.Get(), &size)) return std::nullopt;
    const auto readAt = [&](uint64_t offset, void* buffer, size_t length) {
        LARGE_INTEGER position;
        position.QuadPart = static_cast<LONGLONG>(offset);
        DWORD got = 0;
        return ::SetFilePointerEx(file.Get(), position, nullptr, FILE_BEGIN) &&
               ::ReadFile(file.Get(), buffer, static_cast<DWORD>(length), &got, nullptr) &&
               got == length;
    };
    const Result<PackageLocation> location =
        LocatePackage(static_cast<uint64_t>(size.QuadPart), readAt);
    if (!location) return std::nullopt;
    uint64_t read = 0;
    Result<PackageScript> script =
        ReadPackageScript(location->BodySize, [&](char* buffer, size_t want) -> Result<size_t> {
            const size_t n =
                static_cast<size_t>(std::min<uint64_t>({want, 1 << 16, location->BodySize - read}));
            if (!readAt(location->BodyOffset + read, buffer, n)) return Fail("cannot read");
            read += n;
            return n;
        });
    if (!script) return std::nullopt;
    const uint64_t payload = location->BodyOffset + static_cast<uint64_t>(script->ScriptLength);
    return SetupScript{std::move(*script), payload};
}
