/*
 * Checks and creates folders: MissingFolders walks up from a path to its first existing ancestor,
 * so the rest can be made in order with CreateFolder.
 */
#include "setup/engine/FileSystem_win.h"

#include <windows.h>

bool FolderExists(const std::wstring& folder) {
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    // A file of that name gives false.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<std::wstring> MissingFolders(const std::wstring& folder) {
    std::vector<std::wstring> missing;
    std::wstring path = folder;
    for (;;) {
        while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
        // For "C:\A\B\" where C:\A does not exist, the trailing slash is dropped and the result is
        // "C:\A" then "C:\B" stops once an existing ancestor is found.
        if (path.empty() || FolderExists(path)) break;
        missing.insert(missing.begin(), path);
        const auto slash = path.find_last_of(L"\\/");
        if (slash == std::wstring::npos) break;
        path.resize(slash);
    }
    return missing;
}

bool CreateFolder(const std::wstring& folder, PSECURITY_DESCRIPTOR security) {
    SECURITY_ATTRIBUTES attributes{sizeof attributes, security, FALSE};
    // Without a descriptor, null is passed and the folder gets the default inherited security.
    return ::CreateDirectoryW(folder.c_str(), security ? &attributes : nullptr) != FALSE;
}
