// The setup program's entry point: the process settings, then SetupApp builds the windows and
// runs the message loop until the splash closes.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include "common/DllSearch_win.h"
#include "common/PlantedFault.h"
#include "common/Unique.h"
#include "setup/SetupApp_win.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    RestrictDllSearch();
    PlantedFault("setup-start");
    // The installation makes shell links, which need COM on this thread.
    ScopedCoInit com;
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);

    SetupApp app;
    PlantedFault("setup-windows");
    app.Run();
    return 0;
}
