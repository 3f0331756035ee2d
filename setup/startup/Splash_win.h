// The splash window "SetupProgram": the program's main window, an ellipse with a gradient
// and one line of text, shown while the package loads.
#pragma once

#include <windows.h>

#include "setup/startup/InstallerState_win.h"

// Creates and shows the splash with the state's controls, owned by owner, and starts
// LoadTimer; its tick handler is the caller's. Destroying the splash releases the lists and
// ends the message loop.
void BuildSplash(InstallerState& state, HWND owner);
