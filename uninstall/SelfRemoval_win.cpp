#include "uninstall/SelfRemoval_win.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cwchar>
#include <vector>

#include "common/NumberText.h"
#include "common/Unique.h"
#include "common/WideText_win.h"
#include "uninstall/FinalPaths_win.h"
#include "uninstall/SystemFolders_win.h"
#include "uninstall/UninstallPaths.h"

namespace {

constexpr wchar_t kSwitch[] = L"/remove-after";
// How long the copy waits for the uninstaller to end and for its file to become free.
constexpr DWORD kWaitMilliseconds = 30000;
constexpr DWORD kRetryMilliseconds = 100;

std::vector<std::wstring> Arguments(const wchar_t* commandLine) {
    std::vector<std::wstring> arguments;
    int count = 0;
    UniqueLocalMemory<wchar_t*> list(CommandLineToArgvW(commandLine, &count));
    if (!list) return arguments;
    for (int i = 0; i < count; ++i) arguments.emplace_back(list.Get()[i]);
    return arguments;
}

// The install folder goes with the uninstaller only when it is a plain folder the removal of a
// whole folder may take: not one of the system's, the user's or another program's.
bool MayRemoveFolder(const std::wstring& folder) {
    ResolvedPath resolved = ResolvePath(Portable(folder));
    return resolved.What == ResolvedPath::State::Exists &&
           IsSamePath(resolved.Final, Portable(folder)) &&
           WhyFolderIsProtected(resolved.Final, SystemAndUserFolders(resolved.Final, {})).empty();
}

void RemoveAtRestart(const std::wstring& ownFile, const std::wstring& installFolder) {
    // Ignored when it fails: there is nobody left to tell, the report has been shown.
    DeleteAtRestart(ownFile);
    if (MayRemoveFolder(installFolder)) DeleteAtRestart(installFolder);
}

// The full path of the process's program file; empty when it cannot be had.
std::wstring ImageOf(HANDLE process) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = static_cast<DWORD>(path.size());
        if (QueryFullProcessImageNameW(process, 0, path.data(), &length)) {
            path.resize(length);
            return path;
        }
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || path.size() > 32768) return {};
        path.resize(path.size() * 2);
    }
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
    // The copy waits on this handle and reads from it which program file it is to delete.
    if (!DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &self,
                         SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, TRUE, 0))
        return false;
    UniqueHandle selfHandle(self);
    std::wstring commandLine = L"\"" + copy + L"\" " + kSwitch + L" " +
                               DecimalText<wchar_t>(reinterpret_cast<ULONG_PTR>(self)) + L" \"" +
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
    HANDLE handed = reinterpret_cast<HANDLE>(
        static_cast<ULONG_PTR>(std::wcstoull(arguments[2].c_str(), nullptr, 10)));
    // Only a process handed over by the uninstaller acts at all, and only on its own program
    // file: any other handle, or a file that is not that process's, leaves everything as it is.
    if (GetProcessId(handed) == 0) return 1;
    UniqueHandle uninstaller(handed);
    ResolvedPath named = ResolvePath(Portable(arguments[3]));
    ResolvedPath image = ResolvePath(Portable(ImageOf(uninstaller.Get())));
    if (named.What != ResolvedPath::State::Exists || image.What != ResolvedPath::State::Exists ||
        !IsSamePath(named.Final, image.Final))
        return 1;
    const std::wstring ownFile = Wide(named.Final);
    const std::wstring installFolder = ownFile.substr(0, ownFile.find_last_of(L'\\'));
    if (WaitForSingleObject(uninstaller.Get(), kWaitMilliseconds) != WAIT_OBJECT_0) return 1;
    ULONGLONG deadline = GetTickCount64() + kWaitMilliseconds;
    // The file of a process that has just ended may stay mapped for a moment.
    for (;;) {
        const DeleteOutcome outcome = DeleteExact(ownFile, false).Outcome;
        if (outcome == DeleteOutcome::Deleted || outcome == DeleteOutcome::Gone) break;
        if (outcome != DeleteOutcome::Failed) return 1;
        if (GetTickCount64() >= deadline) {
            RemoveAtRestart(ownFile, installFolder);
            return 1;
        }
        Sleep(kRetryMilliseconds);
    }
    // Fails, as it should, when the folder still holds files of the user's.
    if (MayRemoveFolder(installFolder)) DeleteExact(installFolder, true);
    return 0;
}
