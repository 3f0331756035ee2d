// Loads the package behind this very program and ends with the code setup would end with.
#include <windows.h>

#include "setup/package/LoadPackage_win.h"
#include "setup/package/format/SetupError.h"

int wmain() {
    try {
        PackageScript script;
        const PackageCopy copy = LoadPackage(script);
        return 0;
    } catch (const SetupError&) {
        return kDamagedPackageExitCode;
    }
}
