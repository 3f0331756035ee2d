// The splash window "SetupProgram": the program's main window, an ellipse with a gradient
// and one line of text, shown while the package loads.
#pragma once

#include <windows.h>

#include "setup/controls/Controls_win.h"

// The splash window and its controls.
struct Splash {
    Window SplashWindow;
    Timer LoadTimer;
    GradientPanel SplashPanel;
    Label SplashLabel;
};

// Creates and shows the splash, owned by owner, and starts LoadTimer; its tick handler is the
// caller's. Destroying the splash ends the message loop.
void BuildSplash(Splash& splash, HWND owner);
