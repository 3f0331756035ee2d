// The installation sequence and the restart of Windows.
#pragma once

#include <windows.h>

struct PackageScript;
class InstallContext;

// Files, registry values, shortcuts, uninstall information, then the package copy is
// deleted and the wizard moves to its finish page. Errors propagate as exceptions.
void RunInstallation(PackageScript& script, InstallContext& context);

// Enables the shutdown privilege and asks ExitWindowsEx for a restart (flags 2 or 6).
bool RestartWindows(UINT flags);
