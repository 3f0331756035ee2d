// Writes the uninstall entry of the system's list of installed programs and "Uninstall.ini".
#pragma once

#include <string>
#include <vector>

#include "common/Result.h"

struct PackageScript;
class InstallContext;

// Stops at the first value or file that cannot be written and returns its failure.
Status WriteUninstallInfo(const PackageScript& script, InstallContext& context,
                          const std::vector<std::string>& createdShortcuts);
