// Writes the uninstall entry of the system's list of installed programs and "Uninstall.ini".
#pragma once

#include <string>
#include <vector>

struct PackageScript;
class InstallContext;

void WriteUninstallInfo(const PackageScript& script, InstallContext& context,
                        const std::vector<std::string>& createdShortcuts);
