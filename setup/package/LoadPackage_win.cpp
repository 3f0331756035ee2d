#include "setup/package/LoadPackage_win.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "setup/package/format/PayloadDigest.h"
#include "setup/package/format/ScriptReader.h"
#include "setup/package/format/SetupError.h"
#include "setup/package/format/SetupFile.h"
#include "setup/package/format/Sha256.h"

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
    size_t Read(char* buffer, size_t size) {
        if (used_ == blockSize_ && !NextBlock()) return 0;
        const size_t n = std::min(size, blockSize_ - used_);
        std::memcpy(buffer, block_.data() + used_, n);
        used_ += n;
        return n;
    }

    // Copies the rest of the body; hash, when given, gets every byte from payloadStart on.
    void CopyRest(uint64_t payloadStart, Sha256* hash) {
        do {
            const uint64_t blockEnd = blockStart_ + blockSize_;
            if (hash && payloadStart < blockEnd) {
                const uint64_t from = std::max(payloadStart, blockStart_) - blockStart_;
                hash->Update(block_.data() + from, static_cast<size_t>(blockSize_ - from));
            }
        } while (NextBlock());
    }

private:
    bool NextBlock() {
        blockStart_ += blockSize_;
        blockSize_ = static_cast<size_t>(std::min<uint64_t>(left_, block_.size()));
        used_ = 0;
        if (blockSize_ == 0) return false;
        if (ReadSome(from_, block_.data(), blockSize_) != blockSize_) {
            throw SetupError("The setup file ended while its package was copied");
        }
        WriteAll(to_, block_.data(), blockSize_);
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

    Seek(setup.Get(), location.BodyOffset);
    BodyCopy body(setup.Get(), copy.File.Get(), location.BodySize);
    script = ReadPackageScript(location.BodySize,
                               [&](char* buffer, size_t size) { return body.Read(buffer, size); });
    const std::optional<Sha256Digest> expected = BannerDigest(script.Header(Line::Banner));
    std::optional<Sha256> hash;
    if (expected) hash.emplace();
    body.CopyRest(static_cast<uint64_t>(script.ScriptLength), hash ? &*hash : nullptr);
    if (expected) CheckPayloadDigest(*expected, hash->Finish());
    copy.PayloadOffset = script.ScriptLength;
    return copy;
}

PackageCopy LoadPackage(PackageScript& script) {
    return LoadPackageFrom(ModulePath(), script);
}
