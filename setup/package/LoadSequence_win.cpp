#include "setup/package/LoadSequence_win.h"

#include "setup/SetupApp_win.h"
#include "setup/package/BackgroundWindow_win.h"
#include "setup/package/InstallerState_win.h"
#include "setup/package/LoadPackage_win.h"
#include "setup/package/format/ValueForms.h"

void RunLoadSequence() {
    InstallerState& s = Installer();
    s.LoadTimer.Stop();
    try {
        s.Copy = LoadPackage(s.Lists);
    } catch (...) {
        // Every failure of the load is the one damaged-package message. The end is not a
        // success: the exit code says so.
        ::MessageBoxW(nullptr, L"Данные повреждены или отсутствуют!", L"Ошибка",
                      MB_OK | MB_ICONERROR);
        ::ExitProcess(kDamagedPackageExitCode);
    }
    s.SplashWindow.Hide();
    if (IsFlagOn(s.Lists.Header(Line::ShowBackground))) {
        BackgroundWindow& background = Background();
        background.Form.Maximize();
        ApplyBackgroundSettings();
        background.Form.Show();
        background.Form.BringToFront();
    }
    ShowWizard();
}
