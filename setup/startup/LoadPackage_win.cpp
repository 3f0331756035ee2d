#include "setup/startup/LoadPackage_win.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "common/ProgramPath_win.h"
#include "format/PayloadDigest.h"
#include "format/ScriptReader.h"
#include "format/SetupFile.h"
#include "format/Sha256.h"

namespace {

constexpr DWORD kCopyBlock = 1 << 20;
// A virus scanner may hold a freshly downloaded file for a moment.
constexpr int kOpenAttempts = 30;
constexpr DWORD kOpenRetryMilliseconds = 100;

// The failure of the Win32 call just made.
Failure<std::string> LastError(const std::string& what) {
    const DWORD error = ::GetLastError();
    return Fail(what + " (system error " + std::to_string(error) + ")");
}

Result<UniqueFile> OpenSetupFile(const std::wstring& path) {
    for (int attempt = 1;; ++attempt) {
        UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        if (file) return file;
        if (::GetLastError() != ERROR_SHARING_VIOLATION || attempt == kOpenAttempts) {
            return LastError("Cannot open the setup file");
        }
        ::Sleep(kOpenRetryMilliseconds);
    }
}

Status Seek(HANDLE file, uint64_t offset) {
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(offset);
    if (!::SetFilePointerEx(file, position, nullptr, FILE_BEGIN)) return LastError("Cannot seek");
    return {};
}

// Up to size bytes from the file's current position; fewer only at its end.
Result<size_t> ReadSome(HANDLE file, char* buffer, size_t size) {
    size_t total = 0;
    while (total < size) {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<size_t>(size - total, kCopyBlock));
        if (!::ReadFile(file, buffer + total, want, &got, nullptr)) return LastError("Cannot read");
        if (got == 0) break;
        total += got;
    }
    return total;
}

Status WriteAll(HANDLE file, const char* data, size_t size) {
    while (size > 0) {
        DWORD written = 0;
        if (!::WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr) || written == 0) {
            return LastError("Cannot write the package copy");
        }
        data += written;
        size -= written;
    }
    return {};
}

Result<PackageLocation> LocateInFile(HANDLE file) {
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(file, &size)) return LastError("Cannot measure the setup file");
    const auto fileSize = static_cast<uint64_t>(size.QuadPart);
    return LocatePackage(fileSize, [&](uint64_t offset, void* buffer, size_t length) {
        if (offset > fileSize || length > fileSize - offset) return false;
        if (!Seek(file, offset)) return false;
        const Result<size_t> got = ReadSome(file, static_cast<char*>(buffer), length);
        return got && *got == length;
    });
}

// The package body, read from the setup file once, in blocks of fixed size (payloads may be
// far larger than memory allows). Each block goes into the package copy as it is read; the
// script reader takes the script from the blocks, and the payload behind it is hashed.
class BodyCopy {
public:
    BodyCopy(HANDLE from, HANDLE to, uint64_t bodySize)
        : from_(from), to_(to), left_(bodySize), block_(kCopyBlock) {}

    // Up to size bytes for the script reader, 0 at the end of the body. A read never crosses
    // the end of a block, so the reader has used up every block but the current one when it
    // has read the script: the payload starts in the current block or behind it.
    Result<size_t> Read(char* buffer, size_t size) {
        if (used_ == blockSize_) {
            const Result<bool> next = NextBlock();
            if (!next) return Fail(next.Error());
            if (!*next) return size_t{0};
        }
        const size_t n = std::min(size, blockSize_ - used_);
        std::memcpy(buffer, block_.data() + used_, n);
        used_ += n;
        return n;
    }

    // Copies the rest of the body; hash, when given, gets every byte from payloadStart on.
    Status CopyRest(uint64_t payloadStart, Sha256* hash) {
        for (;;) {
            const uint64_t blockEnd = blockStart_ + blockSize_;
            if (hash && payloadStart < blockEnd) {
                const uint64_t from = std::max(payloadStart, blockStart_) - blockStart_;
                hash->Update(block_.data() + from, static_cast<size_t>(blockSize_ - from));
            }
            const Result<bool> next = NextBlock();
            if (!next) return Fail(next.Error());
            if (!*next) return {};
        }
    }

private:
    // Reads and copies the next block; false at the end of the body.
    Result<bool> NextBlock() {
        blockStart_ += blockSize_;
        blockSize_ = static_cast<size_t>(std::min<uint64_t>(left_, block_.size()));
        used_ = 0;
        if (blockSize_ == 0) return false;
        const Result<size_t> got = ReadSome(from_, block_.data(), blockSize_);
        if (!got) return Fail(got.Error());
        if (*got != blockSize_) return Fail("The setup file ended while its package was copied");
        const Status written = WriteAll(to_, block_.data(), blockSize_);
        if (!written) return Fail(written.Error());
        left_ -= blockSize_;
        return true;
    }

    HANDLE from_;
    HANDLE to_;
    uint64_t left_;  // body bytes not read yet
    std::vector<char> block_;
    uint64_t blockStart_ = 0;  // body offset of block_[0]
    size_t blockSize_ = 0;
    size_t used_ = 0;  // bytes of the block handed to the script reader
};

}  // namespace

std::wstring GetTempFolder() {
    wchar_t buffer[1024];
    const DWORD length = ::GetTempPathW(1024, buffer);
    if (length == 0 || length >= 1024) return {};
    std::wstring folder(buffer, length);
    if (folder.back() != L'\\') folder += L'\\';
    return folder;
}

std::wstring PackageCopyPath() {
    return GetTempFolder() + L"KWOR\\Tmp_Data.tmp";
}

Result<PackageCopy> LoadPackageFrom(const std::wstring& setupFile, PackageScript& script) {
    const std::wstring temp = GetTempFolder();
    if (temp.empty()) return LastError("Cannot find the temporary folder");
    // Whether the folder was made or was there already shows when the copy is created.
    ::CreateDirectoryW((temp + L"KWOR").c_str(), nullptr);

    const Result<UniqueFile> setup = OpenSetupFile(setupFile);
    if (!setup) return Fail(setup.Error());
    const Result<PackageLocation> location = LocateInFile(setup->Get());
    if (!location) return Fail(location.Error());

    // Not shared for writing: while this handle lives, a second setup cannot create the copy
    // anew and the engine reads exactly what was written here.
    PackageCopy copy;
    copy.Path = PackageCopyPath();
    copy.File.Reset(::CreateFileW(copy.Path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!copy.File) return LastError("Cannot create the package copy");

    if (const Status sought = Seek(setup->Get(), location->BodyOffset); !sought) {
        return Fail(sought.Error());
    }
    BodyCopy body(setup->Get(), copy.File.Get(), location->BodySize);
    Result<PackageScript> read = ReadPackageScript(
        location->BodySize, [&](char* buffer, size_t size) { return body.Read(buffer, size); });
    if (!read) return Fail(read.Error());
    script = std::move(*read);
    const Result<std::optional<Sha256Digest>> expected = BannerDigest(script.Header(Line::Banner));
    if (!expected) return Fail(expected.Error());
    std::optional<Sha256> hash;
    if (*expected) hash.emplace();
    const Status copied =
        body.CopyRest(static_cast<uint64_t>(script.ScriptLength), hash ? &*hash : nullptr);
    if (!copied) return Fail(copied.Error());
    if (*expected) {
        const Status checked = CheckPayloadDigest(**expected, hash->Finish());
        if (!checked) return Fail(checked.Error());
    }
    copy.PayloadOffset = script.ScriptLength;
    return copy;
}

Result<PackageCopy> LoadPackage(PackageScript& script) {
    const ProgramPath path;
    if (path.View().empty()) return LastError("Cannot name the setup file");
    return LoadPackageFrom(std::wstring(path.View()), script);
}
