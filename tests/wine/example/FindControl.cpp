// For scripts/drive-example.py, which sees only X windows: prints the screen rectangle of one
// control of a visible top-level window, found by the window's class and the control's ID, as
// "left top right bottom". Exit code 1 when there is no such control.
//   find_control.exe CLASS ID
#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "tests/wine/support/FindWindows.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fputs("usage: find_control.exe CLASS ID\n", stderr);
        return 2;
    }
    HWND control =
        ChildById(VisibleTopLevel(0, argv[1]), static_cast<int>(std::wcstol(argv[2], nullptr, 10)));
    if (!control) return 1;
    RECT rect{};
    ::GetWindowRect(control, &rect);
    std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
    return 0;
}
