#include "uninstall/SelfRemoval_win.h"

#include <windows.h>
// After windows.h, which they need.
#include <bcrypt.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "common/NumberText.h"
#include "common/ProgramPath_win.h"
#include "common/Unique.h"
#include "common/WideText_win.h"
#include "uninstall/FinalPaths_win.h"
#include "uninstall/FolderSecurity_win.h"
#include "uninstall/SystemFolders_win.h"
#include "uninstall/UninstallPaths.h"

namespace {

constexpr wchar_t kSwitch[] = L"/remove-after";
// The folder the copy runs from: this and 32 random hexadecimal digits.
constexpr wchar_t kFolderPrefix[] = L"Brisomel.Uninstall.";
constexpr wchar_t kCopyName[] = L"Uninstall.exe";
// How long the copy waits for the uninstaller to end and for its file to become free.
constexpr DWORD kWaitMilliseconds = 30000;
constexpr DWORD kRetryMilliseconds = 100;

std::wstring ParentOf(const std::wstring& path) {
    return path.substr(0, path.find_last_of(L'\\'));
}

// A handle's value on the command line, and back.
std::wstring HandleText(HANDLE handle) {
    return DecimalText<wchar_t>(reinterpret_cast<ULONG_PTR>(handle));
}
// Its leading digits; by hand, as the C library's wcstoull brings its locale-aware parser.
HANDLE HandleOf(const std::wstring& text) {
    ULONG_PTR value = 0;
    for (size_t i = 0; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i)
        value = value * 10 + static_cast<ULONG_PTR>(text[i] - L'0');
    return reinterpret_cast<HANDLE>(value);
}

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

// 128 bits from the system's random number generator as 32 hexadecimal digits; empty when
// there is no generator.
std::wstring RandomText() {
    wchar_t system[MAX_PATH + 1] = {};
    const UINT length = GetSystemDirectoryW(system, MAX_PATH + 1);
    if (length == 0 || length > MAX_PATH) return {};
    // By its full path: nothing but the system folder is looked at.
    UniqueLibrary bcrypt(LoadLibraryW((std::wstring(system) + L"\\bcrypt.dll").c_str()));
    if (!bcrypt) return {};
    const auto generate = reinterpret_cast<decltype(&BCryptGenRandom)>(
        reinterpret_cast<void*>(GetProcAddress(bcrypt.Get(), "BCryptGenRandom")));
    uint32_t words[4] = {};
    if (!generate || generate(nullptr, reinterpret_cast<PUCHAR>(words), sizeof words,
                              BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0)
        return {};
    std::wstring text;
    for (uint32_t word : words) {
        const std::string hex = HexText(word, 8);
        text.append(hex.begin(), hex.end());
    }
    return text;
}

// A new folder in the temporary folder, with a random name and the security CopyFolderSecurity
// describes; empty when it cannot be made.
std::wstring MakeCopyFolder() {
    wchar_t temp[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    if (length == 0 || length > MAX_PATH) return {};
    const std::wstring random = RandomText();
    UniqueLocalMemory<void> descriptor = CopyFolderDescriptor();
    if (random.empty() || !descriptor) return {};
    const std::wstring folder = temp + std::wstring(kFolderPrefix) + random;
    SECURITY_ATTRIBUTES security{sizeof security, descriptor.Get(), FALSE};
    // Fails when anything of that name is there already: the folder is always a new one.
    if (!CreateDirectoryW(LongPath(folder).c_str(), &security)) return {};
    return folder;
}

bool StartCopy(const std::wstring& ownFile, const std::wstring& folder) {
    const std::wstring copy = folder + L"\\" + kCopyName;
    // Only administrators can reach the copy in its folder until it is held below.
    if (!CopyFileW(LongPath(ownFile).c_str(), LongPath(copy).c_str(), TRUE)) return false;
    // A read-only copy could not be deleted when it is closed.
    SetFileAttributesW(LongPath(copy).c_str(), FILE_ATTRIBUTE_NORMAL);
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    UniqueFile held(CreateFileW(LongPath(copy).c_str(), GENERIC_READ | DELETE, FILE_SHARE_READ,
                                &inherited, OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (!held) {
        DeleteFileW(LongPath(copy).c_str());
        return false;
    }
    HANDLE self = nullptr;
    // The copy waits on this handle and reads from it which program file it is to delete.
    if (!DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &self,
                         SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, TRUE, 0))
        return false;
    UniqueHandle selfHandle(self);
    std::wstring commandLine = L"\"" + copy + L"\" " + kSwitch + L" " + HandleText(self) + L" " +
                               HandleText(held.Get()) + L" \"" + ownFile + L"\"";
    const std::wstring temp = ParentOf(folder);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    // Started in the temporary folder, so that it holds neither the install folder nor its own
    // folder open.
    if (!CreateProcessW(copy.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        temp.c_str(), &startup, &started))
        return false;
    UniqueHandle process(started.hProcess);
    UniqueHandle thread(started.hThread);
    return true;
}

// Waits for the uninstaller to end, then deletes its file and the install folder when empty.
int RemoveUninstaller(HANDLE handed, const std::wstring& path) {
    // Only a process handed over by the uninstaller acts at all, and only on its own program
    // file: any other handle, or a file that is not that process's, leaves everything as it is.
    if (GetProcessId(handed) == 0) return 1;
    UniqueHandle uninstaller(handed);
    ResolvedPath named = ResolvePath(Portable(path));
    ResolvedPath image = ResolvePath(Portable(ImageOf(uninstaller.Get())));
    if (named.What != ResolvedPath::State::Exists || image.What != ResolvedPath::State::Exists ||
        !IsSamePath(named.Final, image.Final))
        return 1;
    const std::wstring ownFile = Wide(named.Final);
    const std::wstring installFolder = ParentOf(ownFile);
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

bool IsSameFile(HANDLE a, HANDLE b) {
    BY_HANDLE_FILE_INFORMATION first{}, second{};
    return GetFileInformationByHandle(a, &first) && GetFileInformationByHandle(b, &second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

// The copy's file cannot be deleted while it runs, but it can be moved: out of its folder, so
// that the folder can go now, beside it, where the system deletes it once the copy has ended
// (copyHandle, inherited from the uninstaller, was opened to delete it on close). Only a
// handle to this program's own file, in a folder the uninstaller made, is acted on.
void LeaveCopyFolder(HANDLE copyHandle) {
    const ResolvedPath self = ResolvePath(Portable(ProgramPath().View()));
    if (self.What != ResolvedPath::State::Exists) return;
    const std::wstring file = Wide(self.Final);
    const std::wstring folder = ParentOf(file);
    const std::wstring folderName = folder.substr(folder.find_last_of(L'\\') + 1);
    if (folderName.compare(0, std::size(kFolderPrefix) - 1, kFolderPrefix) != 0) return;
    UniqueFile own(CreateFileW(LongPath(file).c_str(), FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!own || !IsSameFile(own.Get(), copyHandle)) return;
    own.Reset();

    const std::wstring target = L"\\??\\" + folder + L".tmp";
    std::vector<BYTE> rename(sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t));
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(rename.data());
    info->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
    std::copy(target.begin(), target.end(), info->FileName);
    if (!SetFileInformationByHandle(copyHandle, FileRenameInfo, info,
                                    static_cast<DWORD>(rename.size()))) {
        // Ignored when it fails: there is nobody left to tell.
        DeleteAtRestart(file);
        DeleteAtRestart(folder);
        return;
    }
    DeleteExact(folder, true);
}

}  // namespace

void HandOverSelfRemoval(const std::wstring& ownFile, const std::wstring& installFolder) {
    const std::wstring folder = MakeCopyFolder();
    if (!folder.empty() && StartCopy(ownFile, folder)) return;
    // The copy that could not start is gone with its handle; its folder goes too.
    if (!folder.empty()) RemoveDirectoryW(LongPath(folder).c_str());
    RemoveAtRestart(ownFile, installFolder);
}

bool IsSelfRemovalStart(const wchar_t* commandLine) {
    std::vector<std::wstring> arguments = Arguments(commandLine);
    return arguments.size() == 5 && arguments[1] == kSwitch;
}

int RunSelfRemoval(const wchar_t* commandLine) {
    std::vector<std::wstring> arguments = Arguments(commandLine);
    const int code = RemoveUninstaller(HandleOf(arguments[2]), arguments[4]);
    LeaveCopyFolder(HandleOf(arguments[3]));
    return code;
}
