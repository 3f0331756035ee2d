#include "uninstall/SystemFolders_win.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shlobj.h>

#include "common/Unique.h"
#include "common/WideText_win.h"
#include "uninstall/FinalPaths_win.h"
#include "uninstall/UninstallEntry_win.h"

namespace {

std::wstring FolderPath(int csidl) {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
    return path;
}

std::wstring ParentOf(std::wstring path) {
    while (!path.empty() && path.back() == L'\\') path.pop_back();
    size_t cut = path.find_last_of(L'\\');
    return cut == std::wstring::npos ? std::wstring() : path.substr(0, cut);
}

std::wstring Environment(const wchar_t* name) {
    wchar_t value[MAX_PATH] = {};
    DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
    return length > 0 && length < MAX_PATH ? value : std::wstring();
}

// The folder as the system names it and, where that differs, in its final form: a path in the
// record is compared in its final form, and a folder reached through a link (Wine's Desktop
// and Documents) is kept under either name.
void AddFolder(std::vector<std::u16string>& list, const std::wstring& folder) {
    if (folder.empty()) return;
    list.push_back(Portable(folder));
    ResolvedPath resolved = ResolvePath(list.back());
    if (resolved.What == ResolvedPath::State::Exists && !IsSamePath(resolved.Final, list.back()))
        list.push_back(resolved.Final);
}

std::vector<std::u16string> Folders(std::initializer_list<std::wstring> folders) {
    std::vector<std::u16string> list;
    for (const std::wstring& folder : folders) AddFolder(list, folder);
    return list;
}

std::wstring StringValue(HKEY key, const wchar_t* name) {
    wchar_t value[MAX_PATH + 1] = {};
    DWORD size = sizeof value - sizeof(wchar_t);
    // An expandable string comes expanded; a value too long for a folder is no folder.
    if (RegGetValueW(key, nullptr, name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return {};
    std::wstring text = value;
    if (text.size() >= 2 && text.front() == L'"' && text.back() == L'"')
        text = text.substr(1, text.size() - 2);
    return text;
}

// The install folders other programs registered in the system's lists of installed programs,
// in both registry views and the user's own list. A location that names a drive root or a
// system folder says nothing about its program and is passed over.
void AddOtherPrograms(ProtectedFolders& kept, const std::u16string& installFolder,
                      const std::u16string& ownEntry) {
    ProtectedFolders system;
    system.Kept = kept.Kept;
    system.KeptWithContents = kept.KeptWithContents;
    const std::pair<HKEY, REGSAM> lists[] = {{HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY},
                                             {HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY},
                                             {HKEY_CURRENT_USER, 0}};
    for (const auto& [root, view] : lists) {
        UniqueKey list;
        if (RegOpenKeyExW(root, kUninstallList, 0, KEY_READ | view, list.Put()) != ERROR_SUCCESS)
            continue;
        wchar_t name[256];
        for (DWORD i = 0;; ++i) {
            DWORD length = 256;
            LSTATUS status =
                RegEnumKeyExW(list.Get(), i, name, &length, nullptr, nullptr, nullptr, nullptr);
            if (status == ERROR_NO_MORE_ITEMS) break;
            if (status != ERROR_SUCCESS) continue;
            if (CompareStringOrdinal(name, -1, Wide(ownEntry).c_str(), -1, TRUE) == CSTR_EQUAL)
                continue;
            UniqueKey entry;
            if (RegOpenKeyExW(list.Get(), name, 0, KEY_QUERY_VALUE | view, entry.Put()) !=
                ERROR_SUCCESS)
                continue;
            std::u16string location = Portable(StringValue(entry.Get(), L"InstallLocation"));
            if (!IsFullPath(location) || IsNetworkPath(location)) continue;
            ResolvedPath resolved = ResolvePath(location);
            if (resolved.What == ResolvedPath::State::Exists) location = resolved.Final;
            if (IsSamePath(location, installFolder) ||
                !WhyFolderIsProtected(location, system).empty())
                continue;
            kept.OtherPrograms.push_back(location);
        }
    }
}

}  // namespace

std::vector<std::wstring> ProgramsFolders() {
    std::vector<std::wstring> folders;
    for (int csidl : {CSIDL_PROGRAMS, CSIDL_COMMON_PROGRAMS}) {
        std::wstring folder = FolderPath(csidl);
        if (folder.empty()) continue;
        ResolvedPath resolved = ResolvePath(Portable(folder));
        if (resolved.What == ResolvedPath::State::Exists) folders.push_back(Wide(resolved.Final));
    }
    return folders;
}

ProtectedFolders SystemAndUserFolders(const std::u16string& installFolder,
                                      const std::u16string& ownEntry) {
    ProtectedFolders kept;
    AddFolder(kept.KeptWithContents, FolderPath(CSIDL_WINDOWS));
    // Windows' own data beside that of the programs.
    const std::wstring programData = FolderPath(CSIDL_COMMON_APPDATA);
    if (!programData.empty()) AddFolder(kept.KeptWithContents, programData + L"\\Microsoft");
    for (int csidl : {CSIDL_SYSTEM,
                      CSIDL_PROGRAM_FILES,
                      CSIDL_PROGRAM_FILESX86,
                      CSIDL_PROGRAM_FILES_COMMON,
                      CSIDL_PROGRAM_FILES_COMMONX86,
                      CSIDL_COMMON_APPDATA,
                      CSIDL_PROFILE,
                      CSIDL_APPDATA,
                      CSIDL_LOCAL_APPDATA,
                      CSIDL_PERSONAL,
                      CSIDL_DESKTOPDIRECTORY,
                      CSIDL_COMMON_DESKTOPDIRECTORY,
                      CSIDL_STARTMENU,
                      CSIDL_COMMON_STARTMENU,
                      CSIDL_PROGRAMS,
                      CSIDL_COMMON_PROGRAMS,
                      CSIDL_STARTUP,
                      CSIDL_COMMON_STARTUP,
                      CSIDL_COMMON_DOCUMENTS,
                      CSIDL_MYPICTURES,
                      CSIDL_MYMUSIC,
                      CSIDL_MYVIDEO,
                      CSIDL_FAVORITES,
                      CSIDL_FONTS}) {
        AddFolder(kept.Kept, FolderPath(csidl));
    }
    const std::wstring profiles = ParentOf(FolderPath(CSIDL_PROFILE));
    const std::wstring publicProfile = ParentOf(FolderPath(CSIDL_COMMON_DOCUMENTS));
    AddFolder(kept.Kept, profiles);
    AddFolder(kept.Kept, publicProfile);
    // A 32-bit program is shown "Program Files (x86)" for both Program Files folders; the
    // 64-bit ones are only in the environment.
    const std::wstring programFiles64 = Environment(L"ProgramW6432");
    AddFolder(kept.Kept, programFiles64);
    AddFolder(kept.Kept, Environment(L"CommonProgramW6432"));
    wchar_t temp[MAX_PATH + 1] = {};
    if (GetTempPathW(MAX_PATH + 1, temp) != 0) AddFolder(kept.Kept, temp);

    // Other users' profiles, and other programs' folders under Program Files.
    for (const std::u16string& folder : Folders({profiles})) {
        kept.Areas.push_back(
            {folder, Folders({FolderPath(CSIDL_PROFILE), publicProfile}), u"другого пользователя"});
    }
    for (const std::u16string& folder :
         Folders({FolderPath(CSIDL_PROGRAM_FILES), FolderPath(CSIDL_PROGRAM_FILESX86),
                  programFiles64})) {
        kept.Areas.push_back({folder, {installFolder}, u"другой программы"});
    }
    AddOtherPrograms(kept, installFolder, ownEntry);
    return kept;
}
