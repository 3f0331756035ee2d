#include "uninstall/SelfRemoval_win.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cwchar>
#include <vector>

#include "common/Unique.h"

namespace {

constexpr wchar_t kSwitch[] = L"/remove-after";
// How long the copy waits for the uninstaller to end and for its file to become free.
constexpr DWORD kWaitMilliseconds = 30000;
constexpr DWORD kRetryMilliseconds = 100;

std::vector<std::wstring> Arguments(const wchar_t* commandLine) {
    std::vector<std::wstring> arguments;
    int count = 0;
    wchar_t** list = CommandLineToArgvW(commandLine, &count);
    if (!list) return arguments;
    for (int i = 0; i < count; ++i) arguments.emplace_back(list[i]);
    LocalFree(list);
    return arguments;
}

void RemoveAtRestart(const std::wstring& ownFile, const std::wstring& installFolder) {
    // Ignored when it fails: there is nobody left to tell, the report has been shown.
    MoveFileExW(ownFile.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    MoveFileExW(installFolder.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

std::wstring TemporaryCopyName() {
    wchar_t folder[MAX_PATH + 1] = {};
    wchar_t name[MAX_PATH + 1] = {};
    if (GetTempPathW(MAX_PATH + 1, folder) == 0) return {};
    if (GetTempFileNameW(folder, L"uni", 0, name) == 0) return {};
    return name;
}

bool StartCopy(const std::wstring& ownFile) {
    std::wstring copy = TemporaryCopyName();
    if (copy.empty()) return false;
    if (!CopyFileW(ownFile.c_str(), copy.c_str(), FALSE)) {
        DeleteFileW(copy.c_str());
        return false;
    }
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    UniqueFile deleteOnClose(CreateFileW(copy.c_str(), GENERIC_READ | DELETE,
                                         FILE_SHARE_READ | FILE_SHARE_DELETE, &inherited,
                                         OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (!deleteOnClose) {
        DeleteFileW(copy.c_str());
        return false;
    }
    HANDLE self = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &self,
                         SYNCHRONIZE, TRUE, 0))
        return false;
    UniqueHandle selfHandle(self);
    std::wstring commandLine = L"\"" + copy + L"\" " + kSwitch + L" " +
                               std::to_wstring(reinterpret_cast<ULONG_PTR>(self)) + L" \"" +
                               ownFile + L"\"";
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    // Started in the temporary folder, so that it does not hold the install folder open.
    if (!CreateProcessW(copy.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, temp,
                        &startup, &started))
        return false;
    UniqueHandle process(started.hProcess);
    UniqueHandle thread(started.hThread);
    return true;
}

}  // namespace

void HandOverSelfRemoval(const std::wstring& ownFile, const std::wstring& installFolder) {
    if (!StartCopy(ownFile)) RemoveAtRestart(ownFile, installFolder);
}

bool IsSelfRemovalStart(const wchar_t* commandLine) {
    std::vector<std::wstring> arguments = Arguments(commandLine);
    return arguments.size() == 4 && arguments[1] == kSwitch;
}

int RunSelfRemoval(const wchar_t* commandLine) {
    std::vector<std::wstring> arguments = Arguments(commandLine);
    UniqueHandle uninstaller(reinterpret_cast<HANDLE>(
        static_cast<ULONG_PTR>(std::wcstoull(arguments[2].c_str(), nullptr, 10))));
    const std::wstring& ownFile = arguments[3];
    size_t cut = ownFile.find_last_of(L'\\');
    if (cut == std::wstring::npos) return 1;
    std::wstring installFolder = ownFile.substr(0, cut);
    // Only a copy started by the uninstaller, which hands over its own process, acts at all.
    if (WaitForSingleObject(uninstaller.Get(), kWaitMilliseconds) != WAIT_OBJECT_0) return 1;
    ULONGLONG deadline = GetTickCount64() + kWaitMilliseconds;
    // The file of a process that has just ended may stay mapped for a moment.
    while (!DeleteFileW(ownFile.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) {
        if (GetTickCount64() >= deadline) {
            RemoveAtRestart(ownFile, installFolder);
            return 1;
        }
        Sleep(kRetryMilliseconds);
    }
    // Fails, as it should, when the folder still holds files of the user's.
    RemoveDirectoryW(installFolder.c_str());
    return 0;
}
