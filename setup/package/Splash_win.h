// The splash window "SetupProgram": the program's main window, an ellipse with a gradient
// and one line of text, shown while the package loads.
#pragma once

#include <windows.h>

// Creates and shows the splash with InstallerState, owned by owner, and starts LoadTimer.
void BuildSplash(HWND owner);
