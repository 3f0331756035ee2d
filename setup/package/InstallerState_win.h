// The record that the package loader fills and every part of setup reads, with the splash
// window's controls; and the application window that carries the taskbar entry.
#pragma once

#include "Controls_win.h"
#include "PackageScript.h"
#include "Unique.h"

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
