#include "setup/package/InstallerState_win.h"

#include "setup/SetupApp_win.h"
#include "setup/package/BackgroundWindow_win.h"

InstallerState& Installer() {
    static InstallerState state;
    return state;
}

Window& ApplicationForm() {
    static Window form;
    return form;
}

PackageScript& Script() {
    return Installer().Lists;
}

PackageCopy& HeldPackageCopy() {
    return Installer().Copy;
}

HWND ApplicationWindow() {
    return ApplicationForm().Handle();
}

void EndSetup() {
    Window& splash = Installer().SplashWindow;
    if (splash.Handle()) {
        splash.RequestClose();
    } else {
        // No splash (a test that builds windows of its own): end the loop directly.
        ::PostQuitMessage(0);
    }
}

void HideBackground() {
    Background().Form.Hide();
}
