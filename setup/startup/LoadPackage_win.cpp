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

// The copy's place. The temporary folder belongs to the user, who may have put a junction or a
// symbolic link at either name to have the elevated setup write, or later delete, elsewhere.
// Neither is followed: what stands at a name is opened as itself and removed only through a
// handle that is at that name (Wine follows a symbolic link even so; there the link stays and
// the load fails), and the copy is created anew, never opened.
constexpr wchar_t kCopyFolder[] = L"KWOR";
constexpr wchar_t kCopyFile[] = L"Tmp_Data.tmp";
// A process of the user may put a new link at a name as fast as setup removes one.
constexpr int kPlaceAttempts = 5;

// Where the open object is, as the file system names it ("\\?\C:\..."): links and short names
// resolved. Empty on failure.
std::wstring FinalPath(HANDLE object) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetFinalPathNameByHandleW(object, path.data(), static_cast<DWORD>(path.size()),
                                        FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(length);
    }
}

// The final path of a name inside the open folder.
std::wstring FinalPathInside(HANDLE folder, const wchar_t* name) {
    std::wstring path = FinalPath(folder);
    if (path.empty()) return {};
    if (path.back() != L'\\') path += L'\\';
    return path + name;
}

bool IsSamePath(const std::wstring& a, const std::wstring& b) {
    return !a.empty() && ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// What stands at path itself: a link is opened as the link, not as what it points to.
UniqueFile OpenItself(const std::wstring& path, DWORD access, DWORD share) {
    return UniqueFile(::CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                    nullptr));
}

// Removes what stands at path (finalPath, where it must be): a link, a file or an empty folder,
// through a handle on exactly that. A hard link loses only this name.
Status RemoveItself(const std::wstring& path, const std::wstring& finalPath) {
    // Not shared for writing: a copy that another setup holds open stays its own.
    const UniqueFile item =
        OpenItself(path, DELETE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_DELETE);
    if (!item) return LastError("Cannot create the package copy: cannot open what stands there");
    if (!IsSamePath(FinalPath(item.Get()), finalPath)) {
        return Fail("Cannot create the package copy: a link that cannot be removed stands there");
    }
    if (!DeleteThroughHandle(item.Get())) {
        return LastError("Cannot create the package copy: cannot remove what stands there");
    }
    return {};
}

// The real folder KWOR in the temporary folder, made when missing. It is held open and not
// shared for deleting, so nobody can rename it or put a link in its place while the copy is made.
Result<UniqueFile> HoldCopyFolder(const std::wstring& temp) {
    // The temporary folder itself is wherever the system's name for it leads.
    const UniqueFile parent(::CreateFileW(
        temp.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!parent) return LastError("Cannot create the package copy: no temporary folder");
    const std::wstring finalPath = FinalPathInside(parent.Get(), kCopyFolder);
    if (finalPath.empty()) return LastError("Cannot create the package copy: no temporary folder");
    const std::wstring path = temp + kCopyFolder;
    for (int attempt = 0; attempt < kPlaceAttempts; ++attempt) {
        // Whether it was made or stood there already shows below.
        ::CreateDirectoryW(path.c_str(), nullptr);
        UniqueFile folder =
            OpenItself(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE);
        if (!folder) {
            if (::GetLastError() == ERROR_FILE_NOT_FOUND) continue;  // removed meanwhile
            return LastError("Cannot create the package copy: cannot open its folder");
        }
        FILE_ATTRIBUTE_TAG_INFO tag{};
        if (!::GetFileInformationByHandleEx(folder.Get(), FileAttributeTagInfo, &tag, sizeof tag)) {
            return LastError("Cannot create the package copy: cannot read its folder");
        }
        if ((tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            !(tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
            IsSamePath(FinalPath(folder.Get()), finalPath)) {
            return folder;
        }
        folder.Reset();
        if (const Status removed = RemoveItself(path, finalPath); !removed) {
            return Fail(removed.Error());
        }
    }
    return Fail("Cannot create the package copy: its folder keeps being replaced");
}

// The copy, created anew in the held folder. CREATE_NEW never opens what stands at the name:
// an earlier copy or a link there is removed and the creation tried again.
Result<UniqueFile> CreateCopyFile(HANDLE folder, const std::wstring& path) {
    const std::wstring finalPath = FinalPathInside(folder, kCopyFile);
    if (finalPath.empty()) {
        return LastError("Cannot create the package copy: cannot read its folder");
    }
    for (int attempt = 0; attempt < kPlaceAttempts; ++attempt) {
        // Not shared for writing: while this handle lives, a second setup cannot create the copy
        // anew and the engine reads exactly what was written here. DELETE: the installation
        // deletes it through this handle.
        UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                      FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                                      nullptr));
        if (file) {
            if (IsSamePath(FinalPath(file.Get()), finalPath)) return file;
            // Made where the name led, not in the held folder: taken away again.
            DeleteThroughHandle(file.Get());
            return Fail("Cannot create the package copy: it was made elsewhere");
        }
        if (::GetLastError() != ERROR_FILE_EXISTS) {
            return LastError("Cannot create the package copy");
        }
        if (const Status removed = RemoveItself(path, finalPath); !removed) {
            return Fail(removed.Error());
        }
    }
    return Fail("Cannot create the package copy: its name keeps being taken");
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
    return GetTempFolder() + kCopyFolder + L"\\" + kCopyFile;
}

Result<PackageCopy> LoadPackageFrom(const std::wstring& setupFile, PackageScript& script) {
    const std::wstring temp = GetTempFolder();
    if (temp.empty()) return LastError("Cannot find the temporary folder");

    const Result<UniqueFile> setup = OpenSetupFile(setupFile);
    if (!setup) return Fail(setup.Error());
    const Result<PackageLocation> location = LocateInFile(setup->Get());
    if (!location) return Fail(location.Error());

    PackageCopy copy;
    copy.Path = PackageCopyPath();
    {
        const Result<UniqueFile> folder = HoldCopyFolder(temp);
        if (!folder) return Fail(folder.Error());
        Result<UniqueFile> file = CreateCopyFile(folder->Get(), copy.Path);
        if (!file) return Fail(file.Error());
        copy.File = std::move(*file);
    }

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
