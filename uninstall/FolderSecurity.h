// Who may change a folder, as its access control list says, and the security the uninstaller
// gives the folder its copy of itself runs from. Security identifiers in their string form
// ("S-1-5-32-545"); access masks as Windows writes them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One entry of a folder's access control list, in the list's order.
struct AccessEntry {
    bool Allows = true;  // false: a deny entry
    uint32_t Mask = 0;
    bool AppliesToFolder = true;    // not inherit-only
    bool InheritedByFiles = false;  // object-inherit: the files inside get it
    std::u16string Sid;
};

// Whether a standard user may add, replace or delete something in the folder, or change the
// files inside it (by what they inherit from it), or change the folder's security. A standard
// user is taken to hold Everyone, Authenticated Users, Users and INTERACTIVE, and the entries
// are weighed in order as Windows weighs them: a right denied before it is allowed stays
// denied.
bool LetsStandardUsersWrite(const std::vector<AccessEntry>& entries);

// The folder the uninstaller's copy of itself runs from: protected from what its parent would
// pass on, full control for SYSTEM and Administrators and, when userSid is not empty (the
// uninstaller runs without administrator rights), for that user. Nobody else may change it.
std::u16string CopyFolderSecurity(std::u16string_view userSid);
