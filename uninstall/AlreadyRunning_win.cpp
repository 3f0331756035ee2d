#include "uninstall/AlreadyRunning_win.h"

#include <windows.h>

#include "uninstall/ProgressWindow_win.h"

namespace {

struct Search {
    DWORD ProcessId;
    HWND Found;
};

BOOL CALLBACK FirstShownOfProcess(HWND window, LPARAM data) {
    Search& search = *reinterpret_cast<Search*>(data);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId != search.ProcessId || !IsWindowVisible(window)) return TRUE;
    search.Found = window;
    return FALSE;
}

// The running uninstaller's front window: the topmost shown window of its process (its
// question, its progress window, a question over that, its report). Its progress window, made
// hidden at its start, names the process.
HWND RunningUninstallersWindow() {
    HWND progress = FindWindowW(kProgressWindowClass, nullptr);
    if (!progress) return nullptr;
    Search search{0, nullptr};
    GetWindowThreadProcessId(progress, &search.ProcessId);
    if (search.ProcessId == 0 || search.ProcessId == GetCurrentProcessId()) return nullptr;
    // EnumWindows goes through the top-level windows in Z order, the front one first.
    EnumWindows(FirstShownOfProcess, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

void BringToFront(HWND window) {
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
}

}  // namespace

void SayAlreadyRunning() {
    HWND running = RunningUninstallersWindow();
    if (running) BringToFront(running);
    MessageBoxW(nullptr,
                running ? L"Удаление программы уже идёт: его окно выведено на передний план. "
                          L"Дождитесь, пока оно закончится."
                        : L"Удаление программы уже идёт. Дождитесь, пока оно закончится.",
                L"Удаление программы", MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
    // This box took the front: the running one's window gets it back (if it has ended since,
    // both calls fail on the stale handle and do nothing).
    if (running) BringToFront(running);
}
