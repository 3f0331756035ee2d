#include "setup/engine/FileSystem_win.h"

#include <windows.h>

bool FolderExists(const std::wstring& folder) {
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void CreateFolderTree(const std::wstring& folder) {
    std::wstring path = folder;
    while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    if (path.empty() || FolderExists(path)) return;
    const auto slash = path.find_last_of(L"\\/");
    if (slash != std::wstring::npos) CreateFolderTree(path.substr(0, slash));
    ::CreateDirectoryW(path.c_str(), nullptr);
}
