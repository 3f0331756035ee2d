// The security of folders as the uninstaller reads and makes it.
#pragma once

#include <string>

#include "common/Unique.h"

// Whether standard users may write in the folder (a final path), read through the folder's own
// handle (LetsStandardUsersWrite). A folder whose security cannot be read counts as one they
// may write in.
bool FolderLetsStandardUsersWrite(const std::wstring& folder);

// The security descriptor CopyFolderSecurity describes for this process: the user is added
// when the process does not hold the Administrators group. Empty when it cannot be made.
UniqueLocalMemory<void> CopyFolderDescriptor();
