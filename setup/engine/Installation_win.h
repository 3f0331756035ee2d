// The installation sequence and the restart of Windows.
#pragma once

#include <windows.h>

#include "common/Result.h"
#include "setup/engine/InstallOutcome.h"

struct InstallerState;
class InstallContext;

// Targets that cannot be replaced settled with the user first (MakeTargetsReplaceable); then,
// as one transaction (Transaction_win.h), the restart's pending operations on the targets
// taken off, files from the package copy, registry values, shortcuts, uninstall information;
// then the package copy is discarded and the wizard moves to its finish page (Finished). When
// the user stops it (StoppedByUser), or a step fails, everything written is undone, the wizard
// has not moved on and the copy stays; a failure's message then ends with a sentence that
// says the changes were undone, or that the next setup run will undo what could not be.
Result<InstallOutcome> RunInstallation(InstallerState& installer, InstallContext& context);

// Enables the shutdown privilege and asks ExitWindowsEx for a restart (flags 2 or 6).
bool RestartWindows(UINT flags);

// What RestartWindows finally calls; ExitWindowsEx unless a test put its own in.
using ExitWindowsFunction = BOOL(WINAPI*)(UINT flags, DWORD reason);
// Returns the function used before; null stands for ExitWindowsEx.
ExitWindowsFunction SetExitWindowsFunction(ExitWindowsFunction function);

// What each status pause of the installation finally calls (DesignedWaits.h); Sleep unless a
// test put its own in. Returns the function used before.
using PauseFunction = void (*)(unsigned milliseconds);
PauseFunction SetPauseFunction(PauseFunction function);
