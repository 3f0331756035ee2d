// Loads the package behind this very program and ends with the code setup would end with.
#include <windows.h>

#include "setup/startup/LoadPackage_win.h"

int wmain() {
    PackageScript script;
    const Result<PackageCopy> copy = LoadPackage(script);
    return copy ? 0 : kDamagedPackageExitCode;
}
