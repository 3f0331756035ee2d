// Placeholder until the engine lands.
#include "Installation_win.h"

void RunInstallation(PackageScript&, InstallContext&) {}
bool RestartWindows(UINT) {
    return false;
}
