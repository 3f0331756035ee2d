// The optional full-screen background behind the wizard, window name "Ground".
#pragma once

#include "setup/controls/Controls_win.h"
#include "setup/package/BackgroundSettings.h"

struct BackgroundWindow {
    Window Form;
    GradientPanel BackgroundPanel;
    Label Label1;
    Label Label2;
};

BackgroundWindow& Background();

// Creates the window hidden, owned by owner.
void BuildBackground(HWND owner);
// Styles the window from the header; called once it covers the screen, before it is shown.
void ApplyBackgroundSettings();
// The close request: allowed at once when the installation has finished, else the user is
// asked; an allowed close ends the setup.
bool BackgroundCloseQuery();
