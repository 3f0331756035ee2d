// The well-known folders the uninstaller needs: where program groups live, and the folders
// of the system and of the user that a removal of a whole folder must never take.
#pragma once

#include <string>
#include <vector>

#include "uninstall/UninstallPaths.h"

// The Start menu's Programs folders, the user's and everyone's.
std::vector<std::wstring> ProgramsFolders();
ProtectedFolders SystemAndUserFolders();
