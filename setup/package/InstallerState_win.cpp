// Placeholder until the start-up lands.
#include "../SetupApp_win.h"
#include "PackageScript.h"

PackageScript& Script() {
    static PackageScript script;
    return script;
}
HWND ApplicationWindow() {
    return nullptr;
}
void EndSetup() {}
void HideBackground() {}
