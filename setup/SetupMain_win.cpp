// The setup program's entry point: the process settings, then SetupApp builds the windows and
// runs the message loop until the splash closes.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include "common/Unique.h"
#include "setup/SetupApp_win.h"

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

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    RestrictDllSearch();
    // The installation makes shell links, which need COM on this thread.
    ScopedCoInit com;
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);

    SetupApp app;
    app.Run();
    return 0;
}
