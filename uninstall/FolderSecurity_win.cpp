/*
 * Reads a folder's access control list and builds the security for the folder the uninstaller
 * copies itself into. FolderLetsStandardUsersWrite opens the folder, reads its list, and turns
 * each allow or deny entry into an AccessEntry with a string identifier for LetsStandardUsersWrite
 * to weigh. CopyFolderDescriptor turns the text from CopyFolderSecurity into a descriptor, adding
 * the current user only when the process is not an administrator.
 */
#include "uninstall/FolderSecurity_win.h"

#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>
#include <sddl.h>

#include <vector>

#include "common/WideText_win.h"
#include "uninstall/FinalPaths_win.h"
#include "uninstall/FolderSecurity.h"

namespace {

// Empty when the identifier cannot be converted. owned frees the system's string when the function
// returns, after Portable has built the result from it.
std::u16string SidText(PSID sid) {
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text)) return {};
    UniqueLocalMemory<wchar_t> owned(text);
    return Portable(text);
}

// The entries of the list that allow or deny; others (audit, object entries) grant nothing here.
std::vector<AccessEntry> EntriesOf(ACL* acl) {
    std::vector<AccessEntry> entries;
    for (DWORD i = 0; i < acl->AceCount; ++i) {
        void* ace = nullptr;
        // A failing GetAce ends the walk; the entries read so far are still returned.
        if (!GetAce(acl, i, &ace)) break;
        const auto* header = static_cast<const ACE_HEADER*>(ace);
        AccessEntry entry;
        if (header->AceType == ACCESS_ALLOWED_ACE_TYPE) {
            auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
            entry.Mask = allowed->Mask;
            entry.Sid = SidText(&allowed->SidStart);
        } else if (header->AceType == ACCESS_DENIED_ACE_TYPE) {
            auto* denied = static_cast<ACCESS_DENIED_ACE*>(ace);
            entry.Allows = false;
            entry.Mask = denied->Mask;
            entry.Sid = SidText(&denied->SidStart);
        } else {
            continue;
        }
        // An inherit-only entry passes only to what the folder holds. Example: OICI|IO gives the
        // folder nothing and its files what the entry grants.
        entry.AppliesToFolder = !(header->AceFlags & INHERIT_ONLY_ACE);
        entry.InheritedByFiles = header->AceFlags & OBJECT_INHERIT_ACE;
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The current user, in string form, when the process does not hold the Administrators group.
std::u16string UserUnlessAdministrator() {
    BYTE administrators[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof administrators;
    BOOL member = FALSE;
    // If the membership check itself fails, the process is not taken as an administrator and its
    // own user is looked up.
    if (CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size) &&
        CheckTokenMembership(nullptr, administrators, &member) && member)
        return {};
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    UniqueHandle owned(token);
    DWORD needed = 0;
    // This first call, with no buffer, only learns the size; needed stays 0 when it fails.
    GetTokenInformation(token, TokenUser, nullptr, 0, &needed);
    std::vector<BYTE> user(needed);
    if (needed == 0 || !GetTokenInformation(token, TokenUser, user.data(), needed, &needed))
        return {};
    return SidText(reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid);
}

}  // namespace

bool FolderLetsStandardUsersWrite(const std::wstring& folder) {
    // FILE_FLAG_OPEN_REPARSE_POINT reads the security of a junction itself, not of its target.
    UniqueFile handle(
        CreateFileW(LongPath(folder).c_str(), READ_CONTROL,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!handle) return true;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(handle.Get(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                        &dacl, nullptr, &descriptor) != ERROR_SUCCESS)
        return true;
    // dacl points into descriptor, so owned must outlive the return expression that reads dacl.
    UniqueLocalMemory<void> owned(descriptor);
    // No list at all lets everyone do everything.
    return !dacl || LetsStandardUsersWrite(EntriesOf(dacl));
}

UniqueLocalMemory<void> CopyFolderDescriptor() {
    const std::wstring sddl = Wide(CopyFolderSecurity(UserUnlessAdministrator()));
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // On failure the returned holder is empty.
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                              &descriptor, nullptr))
        return {};
    return UniqueLocalMemory<void>(descriptor);
}
