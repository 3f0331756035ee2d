// The record that the package loader fills and every part of setup reads, with the splash
// window's controls. Releasing the splash window releases the lists.
#pragma once

#include "setup/controls/Controls_win.h"
#include "setup/engine/PackageCopy_win.h"
#include "format/PackageScript.h"

struct InstallerState {
    Window SplashWindow;
    Timer LoadTimer;
    GradientPanel SplashPanel;
    Label SplashLabel;
    PackageScript Lists;
    // Held from the load until the installation deletes it.
    PackageCopy Copy;
};
