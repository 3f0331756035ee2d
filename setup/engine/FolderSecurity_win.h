// The security descriptor setup gives the folders it creates for the installation.
#pragma once

#include <windows.h>

#include <string>

#include "common/Result.h"
#include "common/Unique.h"

// A security descriptor the system allocated.
using UniqueSecurityDescriptor = UniqueLocalMemory<void>;

// The protected descriptor (FolderSecurity.h) when the install folder (cp1251) lies outside
// Program Files and the Windows folder; an empty one inside them, where the folders inherit what
// those give. Fails only when the system cannot build the descriptor.
Result<UniqueSecurityDescriptor> SecurityForNewFolders(const std::string& installFolder);
