// What "Yes" to the restart question asks Windows for: the flags of ExitWindowsEx, by the
// script's restart-mode line.
#pragma once

#include "format/PackageScript.h"

// The values of EWX_REBOOT and EWX_FORCE, which the portable code cannot take from windows.h.
constexpr unsigned kRestartFlag = 0x2;
constexpr unsigned kForceFlag = 0x4;

// Line::RestartMode on: an ordinary restart (2); anything else a forced one (6), which does not
// wait for programs that would hold the restart up.
unsigned RestartFlags(const PackageScript& script);
