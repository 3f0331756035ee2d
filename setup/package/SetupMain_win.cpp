// The setup program's entry point: the application window, the splash with the package
// loader, the background and the wizard, then the message loop until the splash closes.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include "common/Unique.h"
#include "setup/SetupApp_win.h"
#include "setup/controls/ErrorReport_win.h"
#include "setup/package/BackgroundWindow_win.h"
#include "setup/package/InstallerState_win.h"
#include "setup/package/Splash_win.h"

namespace {

// A setup runs from the Downloads folder, where anything may lie beside it: DLLs come from
// the system folder only.
void RestrictDllSearch() {
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    // Present from Windows 8, and on Windows 7 with update KB2533623.
    auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFn>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    if (!setDefault || !setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        // The program's own folder stays searched then, but not the current one.
        ::SetDllDirectoryW(L"");
    }
}

// The window that carries the taskbar entry "Setup" and owns every other window; it shows
// nothing itself, and hands the activation on to the window the user works with.
void BuildApplicationWindow() {
    Window& form = ApplicationForm();
    form.Create(nullptr, L"SetupApplication", "Setup", 0, 0, WindowFrame::None);
    form.CenterOnScreen();
    form.onActivate = [&form] {
        HWND popup = ::GetLastActivePopup(form.Handle());
        if (popup != form.Handle() && ::IsWindowVisible(popup)) ::SetActiveWindow(popup);
    };
    ::ShowWindow(form.Handle(), SW_SHOWNOACTIVATE);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    RestrictDllSearch();
    try {
        // The installation makes shell links, which need COM on this thread.
        ScopedCoInit com;
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
        ::InitCommonControlsEx(&controls);

        BuildApplicationWindow();
        BuildSplash(ApplicationWindow());
        BuildBackground(ApplicationWindow());
        BuildSetupForm(ApplicationWindow());
        RunMessageLoop();
        // The owned windows go with the application window.
        ApplicationForm().Destroy();
    } catch (...) {
        ReportCurrentException();
    }
    return 0;
}
