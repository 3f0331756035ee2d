#include "setup/engine/FileSystem_win.h"

#include <windows.h>

bool FolderExists(const std::wstring& folder) {
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<std::wstring> CreateFolderTree(const std::wstring& folder,
                                           PSECURITY_DESCRIPTOR security) {
    std::wstring path = folder;
    while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    if (path.empty() || FolderExists(path)) return {};
    std::vector<std::wstring> made;
    const auto slash = path.find_last_of(L"\\/");
    if (slash != std::wstring::npos) made = CreateFolderTree(path.substr(0, slash), security);
    SECURITY_ATTRIBUTES attributes{sizeof attributes, security, FALSE};
    if (::CreateDirectoryW(path.c_str(), security ? &attributes : nullptr)) made.push_back(path);
    return made;
}
