// The loaded package: the script the loader read and the package copy it holds open. SetupApp
// owns it from the load to the end of setup; the wizard reads the script, and the installation
// reads the payload through the copy and discards the copy when it is done.
#pragma once

#include "format/PackageScript.h"
#include "setup/engine/PackageCopy_win.h"

struct InstallerState {
    PackageScript Script;
    PackageCopy Copy;
};
