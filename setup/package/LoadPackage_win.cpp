#include "setup/package/LoadPackage_win.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "setup/package/format/ScriptReader.h"
#include "setup/package/format/SetupError.h"
#include "setup/package/format/SetupFile.h"

namespace {

constexpr DWORD kCopyBlock = 1 << 20;
// A virus scanner may hold a freshly downloaded file for a moment.
constexpr int kOpenAttempts = 30;
constexpr DWORD kOpenRetryMilliseconds = 100;

[[noreturn]] void ThrowLastError(const std::string& what) {
    const DWORD error = ::GetLastError();
    throw SetupError(what + " (system error " + std::to_string(error) + ")");
}

std::wstring ModulePath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) ThrowLastError("Cannot name the setup file");
        if (length < buffer.size()) return std::wstring(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

UniqueFile OpenSetupFile(const std::wstring& path) {
    for (int attempt = 1;; ++attempt) {
        UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        if (file) return file;
        if (::GetLastError() != ERROR_SHARING_VIOLATION || attempt == kOpenAttempts) {
            ThrowLastError("Cannot open the setup file");
        }
        ::Sleep(kOpenRetryMilliseconds);
    }
}

void Seek(HANDLE file, uint64_t offset) {
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(offset);
    if (!::SetFilePointerEx(file, position, nullptr, FILE_BEGIN)) ThrowLastError("Cannot seek");
}

// Up to size bytes from the file's current position; fewer only at its end.
size_t ReadSome(HANDLE file, char* buffer, size_t size) {
    size_t total = 0;
    while (total < size) {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<size_t>(size - total, kCopyBlock));
        if (!::ReadFile(file, buffer + total, want, &got, nullptr)) ThrowLastError("Cannot read");
        if (got == 0) break;
        total += got;
    }
    return total;
}

void WriteAll(HANDLE file, const char* data, size_t size) {
    while (size > 0) {
        DWORD written = 0;
        if (!::WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr) || written == 0) {
            ThrowLastError("Cannot write the package copy");
        }
        data += written;
        size -= written;
    }
}

PackageLocation LocateInFile(HANDLE file) {
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(file, &size)) ThrowLastError("Cannot measure the setup file");
    const auto fileSize = static_cast<uint64_t>(size.QuadPart);
    return LocatePackage(fileSize, [&](uint64_t offset, void* buffer, size_t length) {
        if (offset > fileSize || length > fileSize - offset) return false;
        Seek(file, offset);
        return ReadSome(file, static_cast<char*>(buffer), length) == length;
    });
}

// The body in one pass of fixed-size blocks: payloads may be far larger than memory allows.
void CopyBody(HANDLE from, const PackageLocation& location, HANDLE to) {
    std::vector<char> block(kCopyBlock);
    Seek(from, location.BodyOffset);
    for (uint64_t left = location.BodySize; left > 0;) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(left, block.size()));
        if (ReadSome(from, block.data(), want) != want) {
            throw SetupError("The setup file ended while its package was copied");
        }
        WriteAll(to, block.data(), want);
        left -= want;
    }
}

}  // namespace

std::wstring GetTempFolder() {
    wchar_t buffer[1024];
    const DWORD length = ::GetTempPathW(1024, buffer);
    if (length == 0 || length >= 1024) ThrowLastError("Cannot find the temporary folder");
    std::wstring folder(buffer, length);
    if (folder.back() != L'\\') folder += L'\\';
    return folder;
}

std::wstring PackageCopyPath() {
    return GetTempFolder() + L"KWOR\\Tmp_Data.tmp";
}

PackageCopy LoadPackageFrom(const std::wstring& setupFile, PackageScript& script) {
    // Whether the folder was made or was there already shows when the copy is created.
    ::CreateDirectoryW((GetTempFolder() + L"KWOR").c_str(), nullptr);

    UniqueFile setup = OpenSetupFile(setupFile);
    const PackageLocation location = LocateInFile(setup.Get());

    // Not shared for writing: while this handle lives, a second setup cannot create the copy
    // anew and the engine reads exactly what was written here.
    PackageCopy copy;
    copy.Path = PackageCopyPath();
    copy.File.Reset(::CreateFileW(copy.Path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!copy.File) ThrowLastError("Cannot create the package copy");
    CopyBody(setup.Get(), location, copy.File.Get());
    setup.Reset();

    Seek(copy.File.Get(), 0);
    script = ReadPackageScript(location.BodySize, [&](char* buffer, size_t size) {
        return ReadSome(copy.File.Get(), buffer, size);
    });
    copy.PayloadOffset = script.ScriptLength;
    return copy;
}

PackageCopy LoadPackage(PackageScript& script) {
    return LoadPackageFrom(ModulePath(), script);
}
