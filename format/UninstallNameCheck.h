// What the loader demands of the uninstall entry's name before anything is installed.
#pragma once

#include <string_view>

#include "common/Result.h"
#include "format/PackageScript.h"

// A name that can stand below the system's Uninstall key and be read back by the
// uninstaller: not empty, no leading or trailing blank, no control character, and where it
// holds "\" (a key below a key of its own) no part between them empty or "..". An empty name
// would write the entry's values into the shared Uninstall key itself, and one ending in "\"
// names a key the uninstaller cannot find again.
bool IsSafeUninstallName(std::string_view name);

// When the script writes the uninstall information (Line::WriteUninstallInfo), its
// Line::UninstallName must be safe; fails otherwise.
Status CheckUninstallName(const PackageScript& script);
