#include "common/Unique.h"
#include "setup/engine/Installation_win.h"
#include "setup/engine/RestartFlags.h"

static_assert(kRestartFlag == EWX_REBOOT && kForceFlag == EWX_FORCE);

namespace {

// Null until a test puts its own in: set before any constructor runs, so that a test's own
// static initialiser may replace it.
ExitWindowsFunction exitWindows = nullptr;

// Without the privilege the system refuses the restart. Every system this program runs on
// belongs to the NT family, which has it. A failure here shows as a refused restart.
void EnableShutdownPrivilege() {
    UniqueHandle token;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY,
                            token.Put())) {
        return;
    }
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (!::LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid)) {
        return;
    }
    TOKEN_PRIVILEGES previous{};
    DWORD previousSize = 0;
    ::AdjustTokenPrivileges(token.Get(), FALSE, &privileges, sizeof previous, &previous,
                            &previousSize);
}

}  // namespace

bool RestartWindows(UINT flags) {
    EnableShutdownPrivilege();
    return (exitWindows ? exitWindows : ::ExitWindowsEx)(flags, 0) != FALSE;
}

ExitWindowsFunction SetExitWindowsFunction(ExitWindowsFunction function) {
    const ExitWindowsFunction previous = exitWindows;
    exitWindows = function;
    return previous;
}
