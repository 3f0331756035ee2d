// The record that the package loader fills and every part of setup reads, with the splash
// window's controls; and the application window that carries the taskbar entry.
#pragma once

#include "setup/controls/Controls_win.h"
#include "setup/package/format/PackageCopy_win.h"
#include "setup/package/format/PackageScript.h"

struct InstallerState {
    Window SplashWindow;
    Timer LoadTimer;
    GradientPanel SplashPanel;
    Label SplashLabel;
    PackageScript Lists;
    // Held from the load until the installation deletes it.
    PackageCopy Copy;
};

InstallerState& Installer();
Window& ApplicationForm();
