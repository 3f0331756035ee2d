#include "setup/engine/FolderSecurity_win.h"

// After windows.h, which it needs.
#include <sddl.h>

#include <string>
#include <vector>

#include "setup/WideCp1251_win.h"
#include "setup/engine/FolderSecurity.h"

namespace {

std::wstring FolderValue(HKEY key, const wchar_t* name) {
    wchar_t value[MAX_PATH] = {};
    DWORD size = sizeof value;
    if (::RegGetValueW(key, nullptr, name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) {
        return {};
    }
    return value;
}

// Program Files as the registry names it in both views (a 32-bit setup on 64-bit Windows sees
// the folder for 32-bit programs in its own), and the Windows folder: read from HKLM and the
// system, which a user cannot change.
std::vector<std::string> ProtectedSystemFolders() {
    std::vector<std::string> folders;
    for (const REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
        UniqueKey key;
        if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion", 0,
                            KEY_QUERY_VALUE | view, key.Put()) != ERROR_SUCCESS) {
            continue;
        }
        for (const wchar_t* name : {L"ProgramFilesDir", L"ProgramFilesDir (x86)"}) {
            const std::wstring folder = FolderValue(key.Get(), name);
            if (!folder.empty()) folders.push_back(Narrow(folder));
        }
    }
    wchar_t windows[MAX_PATH];
    const UINT length = ::GetSystemWindowsDirectoryW(windows, MAX_PATH);
    if (length > 0 && length < MAX_PATH) folders.push_back(Narrow({windows, length}));
    return folders;
}

}  // namespace

Result<UniqueSecurityDescriptor> SecurityForNewFolders(const std::string& installFolder) {
    UniqueSecurityDescriptor descriptor;
    if (!NeedsProtectedDacl(installFolder, ProtectedSystemFolders())) return descriptor;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(
            WidenCp1251(ProtectedFolderSddl()).c_str(), SDDL_REVISION_1, descriptor.Put(),
            nullptr)) {
        return Fail("Cannot build the install folder's security (system error " +
                    std::to_string(::GetLastError()) + ")");
    }
    return descriptor;
}
