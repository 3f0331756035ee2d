// The optional full-screen background behind the wizard, window name "Ground".
#pragma once

#include <windows.h>

#include "setup/controls/Controls_win.h"
#include "format/PackageScript.h"

struct BackgroundWindow {
    Window Form;
    GradientPanel BackgroundPanel;
    Label Label1;
    Label Label2;

    // Creates the window hidden, owned by owner. It cannot be closed from its system menu; a
    // close request that comes anyway is answered by Form.onCloseQuery, and a click on it by
    // BackgroundPanel.onClick, both set by whoever builds it.
    void Build(HWND owner);
    // Styles the window from the header; called once it covers the screen, before it is shown.
    void ApplyBackgroundSettings(const PackageScript& script);
};
