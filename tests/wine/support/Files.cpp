/*
 * Test helpers over the wide Win32 file calls. They read and write whole files, hold a file open
 * against writers, delete a folder tree and remake it empty, and set a file read-only. Read-only
 * is set through both the attribute and the Unix immutable flag, run as a shell command, and each
 * change is polled until a write-open agrees. Write and folder failures are reported as gtest
 * failures, and the helpers still return.
 */
#include "tests/wine/support/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "common/Unique.h"
#include "tests/wine/support/Paths.h"
#include "tests/wine/support/UnixCommand.h"
#include "tests/wine/support/Utf8.h"
#include "tests/wine/support/Wait.h"

std::optional<std::string> ReadFileBytes(const std::wstring& path) {
    UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
    if (!file) return std::nullopt;
    std::string bytes;
    char buffer[65536];
    DWORD got = 0;
    // A successful read with zero bytes marks the end of the file; a failed read also ends the
    // loop and keeps what was read so far. A 100000-byte file takes reads of 65536, then 34464,
    // then 0.
    while (::ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
        bytes.append(buffer, got);
    }
    return bytes;
}

bool WriteFileBytes(const std::wstring& path, std::string_view bytes) {
    // CREATE_ALWAYS truncates an existing file. Share mode 0 keeps every other opener out while
    // writing.
    UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    bool written = static_cast<bool>(file);
    for (size_t done = 0; written && done < bytes.size();) {
        // Each write is capped at 1 MiB so the count fits a DWORD; a 3 MiB string takes three
        // writes. An empty string makes no write and leaves an empty file.
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 20));
        // WriteFile stores the number of bytes it actually wrote back into chunk, so done advances
        // by that count.
        written = ::WriteFile(file.Get(), bytes.data() + done, chunk, &chunk, nullptr) != FALSE;
        done += chunk;
    }
    if (!written)
        ADD_FAILURE() << "cannot write " << ToUtf8(path) << ": error " << ::GetLastError();
    return written;
}

UniqueFile HoldOpen(const std::wstring& path) {
    return UniqueFile(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
}

bool FileExists(const std::wstring& path) {
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void DeleteTree(const std::wstring& folder) {
    std::wstring base = folder;
    // A trailing backslash lets names be appended directly, so "C:\t" becomes "C:\t\".
    if (!base.empty() && base.back() != L'\\') base += L'\\';
    WIN32_FIND_DATAW data;
    // A missing folder gives an empty handle; the loop is skipped and the RemoveDirectoryW call
    // fails without a report.
    UniqueFind find(::FindFirstFileW((base + L"*").c_str(), &data));
    if (find) {
        do {
            const std::wstring name = data.cFileName;
            // Skipping these entries keeps the recursion from walking into the folder itself or
            // its parent.
            if (name == L"." || name == L"..") continue;
            const std::wstring path = base + name;
            ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                DeleteTree(path);
            } else {
                ::DeleteFileW(path.c_str());
            }
        } while (::FindNextFileW(find.Get(), &data));
    }
    // The search handle is closed before the folder it lists is removed.
    find.Reset();
    ::RemoveDirectoryW(base.c_str());
}

std::wstring MakeEmptyFolder(const std::wstring& folder) {
    // DeleteTree ignores every error, so leftovers it cannot remove stay, and create_directories
    // accepts a folder that already exists.
    DeleteTree(folder);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) ADD_FAILURE() << "cannot make " << ToUtf8(folder) << ": " << error.message();
    return folder;
}

// The read-only attribute alone does not stop root: the file is made immutable as well.
void MakeReadOnly(const std::wstring& path) {
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
    RunUnix("/usr/bin/chattr +i " + ShellQuote(UnixPath(path)));
    // Polls until a write-open fails. A timeout fails the test and returns from this function.
    ASSERT_TRUE(WaitUntil([&] {
        return !UniqueFile(
            ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    })) << "the file stays writable";
}

void MakeWritable(const std::wstring& path) {
    RunUnix("/usr/bin/chattr -i " + ShellQuote(UnixPath(path)));
    // Polls until a write-open succeeds again; a timeout is not reported.
    WaitUntil([&] {
        return static_cast<bool>(UniqueFile(
            ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr)));
    });
}
