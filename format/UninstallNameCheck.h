// What the loader demands of the uninstall entry's name before anything is installed.
#pragma once

#include <string_view>

#include "common/Result.h"
#include "format/PackageScript.h"

// A name that can stand directly below the system's Uninstall key: not empty and not "..", no
// leading or trailing blank, no control character and no "\". An empty name would write the entry's values
// into the shared Uninstall key itself; one holding "\" names a key below a key of its own,
// which the system's list of installed programs never shows, so the program could not be
// removed from there.
bool IsSafeUninstallName(std::string_view name);

// When the script writes the uninstall information (Line::WriteUninstallInfo), its
// Line::UninstallName must be safe; fails otherwise.
Status CheckUninstallName(const PackageScript& script);
