// The installation sequence and the restart of Windows.
#pragma once

#include <windows.h>

struct PackageScript;
struct PackageCopy;
class InstallContext;

// Files from the package copy, registry values, shortcuts, uninstall information; then the
// package copy is deleted and closed, and the wizard moves to its finish page. Errors
// propagate as exceptions and leave the copy as it is.
void RunInstallation(PackageScript& script, InstallContext& context, PackageCopy& packageCopy);

// Enables the shutdown privilege and asks ExitWindowsEx for a restart (flags 2 or 6).
bool RestartWindows(UINT flags);

// What RestartWindows finally calls; ExitWindowsEx unless a test put its own in.
using ExitWindowsFunction = BOOL(WINAPI*)(UINT flags, DWORD reason);
// Returns the function used before.
ExitWindowsFunction SetExitWindowsFunction(ExitWindowsFunction function);
