// The installation sequence and the restart of Windows.
#pragma once

#include <windows.h>

#include "common/Result.h"
#include "setup/engine/InstallOutcome.h"

struct InstallerState;
class InstallContext;

// Targets that cannot be replaced settled with the user first (MakeTargetsReplaceable); then
// files from the package copy, registry values, shortcuts, uninstall information; then the
// package copy is discarded and the wizard moves to its finish page (Finished). When the user
// stops it, the wizard has not moved on and the copy stays. The first step that fails ends the
// installation with its failure and leaves the copy as it is.
Result<InstallOutcome> RunInstallation(InstallerState& installer, InstallContext& context);

// Enables the shutdown privilege and asks ExitWindowsEx for a restart (flags 2 or 6).
bool RestartWindows(UINT flags);

// What RestartWindows finally calls; ExitWindowsEx unless a test put its own in.
using ExitWindowsFunction = BOOL(WINAPI*)(UINT flags, DWORD reason);
// Returns the function used before.
ExitWindowsFunction SetExitWindowsFunction(ExitWindowsFunction function);
