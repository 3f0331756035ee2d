// The well-known folders the uninstaller needs: where program groups live, and the folders
// of the system, of the user and of other programs that a removal of a whole folder must never
// take.
#pragma once

#include <string>
#include <vector>

#include "uninstall/UninstallPaths.h"

// The Start menu's Programs folders, the user's and everyone's, in final form.
std::vector<std::wstring> ProgramsFolders();

// installFolder (final form) is the one folder under Program Files that may go; ownEntry is
// the name of this installation's uninstall entry, whose folder is not another program's.
ProtectedFolders SystemAndUserFolders(const std::u16string& installFolder,
                                      const std::u16string& ownEntry);
