#include "uninstall/FolderSecurity.h"

namespace {

// The rights of a folder and of a file that let their holder change what the folder holds:
// add a file (FILE_WRITE_DATA), add a folder or append (FILE_APPEND_DATA), delete what is
// inside (FILE_DELETE_CHILD), delete or rename (DELETE), change the security (WRITE_DAC,
// WRITE_OWNER).
constexpr uint32_t kWriteRights = 0x2 | 0x4 | 0x40 | 0x10000 | 0x40000 | 0x80000;
constexpr uint32_t kGenericAll = 0x10000000;
constexpr uint32_t kGenericWrite = 0x40000000;
// What the generic rights mean for files and folders (FILE_ALL_ACCESS, FILE_GENERIC_WRITE).
constexpr uint32_t kFileAllAccess = 0x1F01FF;
constexpr uint32_t kFileGenericWrite = 0x120116;

// Everyone, Authenticated Users, INTERACTIVE, Users.
constexpr std::u16string_view kStandardUserSids[] = {u"S-1-1-0", u"S-1-5-11", u"S-1-5-4",
                                                     u"S-1-5-32-545"};

bool IsStandardUsers(std::u16string_view sid) {
    for (std::u16string_view standard : kStandardUserSids) {
        if (sid == standard) return true;
    }
    return false;
}

uint32_t Specific(uint32_t mask) {
    uint32_t specific = mask & ~(kGenericAll | kGenericWrite);
    if (mask & kGenericAll) specific |= kFileAllAccess;
    if (mask & kGenericWrite) specific |= kFileGenericWrite;
    return specific;
}

// The write rights a standard user gets from the entries that apply to the object.
uint32_t WriteRightsGranted(const std::vector<AccessEntry>& entries, bool forFiles) {
    uint32_t granted = 0, denied = 0;
    for (const AccessEntry& entry : entries) {
        const bool applies = forFiles ? entry.InheritedByFiles : entry.AppliesToFolder;
        if (!applies || !IsStandardUsers(entry.Sid)) continue;
        const uint32_t mask = Specific(entry.Mask) & kWriteRights;
        if (entry.Allows) {
            granted |= mask & ~denied;
        } else {
            denied |= mask & ~granted;
        }
    }
    return granted;
}

}  // namespace

bool LetsStandardUsersWrite(const std::vector<AccessEntry>& entries) {
    return WriteRightsGranted(entries, false) != 0 || WriteRightsGranted(entries, true) != 0;
}

std::u16string CopyFolderSecurity(std::u16string_view userSid) {
    // P: nothing inherited; OICI: the copy inside gets the same.
    std::u16string sddl = u"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";
    if (!userSid.empty()) {
        sddl += u"(A;OICI;FA;;;";
        sddl += userSid;
        sddl += u")";
    }
    return sddl;
}
