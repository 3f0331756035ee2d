// The record that the package loader fills and every part of setup reads, with the splash
// window's controls; and the application window that carries the taskbar entry.
#pragma once

#include "common/Unique.h"
#include "setup/controls/Controls_win.h"
#include "setup/package/format/PackageScript.h"

struct InstallerState {
    Window SplashWindow;
    Timer LoadTimer;
    GradientPanel SplashPanel;
    Label SplashLabel;
    PackageScript Lists;
    // The package copy, held from the load until the installation deletes it.
    UniqueFile PackageCopy;
};

InstallerState& Installer();
Window& ApplicationForm();
