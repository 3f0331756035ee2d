// The installation sequence and the restart of Windows.
#pragma once

#include <windows.h>

struct PackageScript;
struct PackageCopy;
class InstallContext;

// Targets that cannot be replaced settled with the user first (MakeTargetsReplaceable); then
// files from the package copy, registry values, shortcuts, uninstall information; then the
// package copy is closed and deleted, and the wizard moves to its finish page. False when the
// user stopped it (cancelled at a busy target, or confirmed closing the wizard): the wizard has
// not moved on. Errors propagate as exceptions and leave the copy as it is.
bool RunInstallation(PackageScript& script, InstallContext& context, PackageCopy& packageCopy);

// Enables the shutdown privilege and asks ExitWindowsEx for a restart (flags 2 or 6).
bool RestartWindows(UINT flags);

// What RestartWindows finally calls; ExitWindowsEx unless a test put its own in.
using ExitWindowsFunction = BOOL(WINAPI*)(UINT flags, DWORD reason);
// Returns the function used before.
ExitWindowsFunction SetExitWindowsFunction(ExitWindowsFunction function);
