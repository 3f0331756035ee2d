#include "uninstall/SystemFolders_win.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shlobj.h>

#include "setup/package/format/WideText_win.h"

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

}  // namespace

std::vector<std::wstring> ProgramsFolders() {
    std::vector<std::wstring> folders;
    for (int csidl : {CSIDL_PROGRAMS, CSIDL_COMMON_PROGRAMS}) {
        std::wstring folder = FolderPath(csidl);
        if (!folder.empty()) folders.push_back(folder);
    }
    return folders;
}

ProtectedFolders SystemAndUserFolders() {
    ProtectedFolders kept;
    kept.KeptWithContents.push_back(Portable(FolderPath(CSIDL_WINDOWS)));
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
        kept.Kept.push_back(Portable(FolderPath(csidl)));
    }
    // The folder that holds every user's profile, and the shared documents' parent.
    kept.Kept.push_back(Portable(ParentOf(FolderPath(CSIDL_PROFILE))));
    kept.Kept.push_back(Portable(ParentOf(FolderPath(CSIDL_COMMON_DOCUMENTS))));
    // A 32-bit program is shown "Program Files (x86)" for both Program Files folders; the
    // 64-bit ones are only in the environment.
    for (const wchar_t* variable : {L"ProgramW6432", L"CommonProgramW6432"}) {
        wchar_t path[MAX_PATH] = {};
        DWORD length = GetEnvironmentVariableW(variable, path, MAX_PATH);
        if (length > 0 && length < MAX_PATH) kept.Kept.push_back(Portable(path));
    }
    wchar_t temp[MAX_PATH + 1] = {};
    if (GetTempPathW(MAX_PATH + 1, temp) != 0) kept.Kept.push_back(Portable(temp));
    return kept;
}
