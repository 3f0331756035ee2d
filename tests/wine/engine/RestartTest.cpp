// RestartWindows through its seam: the flags arrive, and the shutdown privilege is on by then.
#include <gtest/gtest.h>

#include <vector>

#include "common/Unique.h"
#include "setup/engine/Installation_win.h"
#include "tests/wine/engine/EngineFixture.h"

namespace {

// One record per call through the seam, with the privilege state as it stood at that moment.
struct Call {
    UINT flags;
    DWORD reason;
    bool privilegeEnabled;
};
// Global because the seam takes a plain function pointer, which has no way to carry a context.
std::vector<Call> calls;

bool ShutdownPrivilegeEnabled() {
    UniqueHandle token;
    // A token that cannot be opened counts as the privilege being off; a failed PrivilegeCheck
    // does too.
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.Put())) return false;
    LUID luid{};
    ::LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &luid);
    PRIVILEGE_SET set{};
    set.PrivilegeCount = 1;
    set.Control = PRIVILEGE_SET_ALL_NECESSARY;
    set.Privilege[0].Luid = luid;
    BOOL result = FALSE;
    return ::PrivilegeCheck(token.Get(), &set, &result) && result;
}

void DisableShutdownPrivilege() {
    UniqueHandle token;
    ASSERT_TRUE(::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, token.Put()));
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    ::LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid);
    ::AdjustTokenPrivileges(token.Get(), FALSE, &privileges, 0, nullptr, nullptr);
    ASSERT_FALSE(ShutdownPrivilegeEnabled());
}

BOOL WINAPI RecordExitWindows(UINT flags, DWORD reason) {
    calls.push_back({flags, reason, ShutdownPrivilegeEnabled()});
    // Only plain EWX_REBOOT (2) is accepted, so the forced restart is refused and RestartWindows
    // reports that as false.
    return flags == 2;
}

TEST(Restart, FlagsReachExitWindows) {
    const ExitWindowsFunction previous = SetExitWindowsFunction(RecordExitWindows);
    calls.clear();
    DisableShutdownPrivilege();
    EXPECT_TRUE(RestartWindows(2));
    // It is turned off again, so the second call proves the privilege is enabled anew rather than
    // left on by the first.
    DisableShutdownPrivilege();
    EXPECT_FALSE(RestartWindows(6));  // a refused restart comes back as false
    SetExitWindowsFunction(previous);

    ASSERT_EQ(calls.size(), 2u);
    // The arguments 2 and 6 reach ExitWindowsEx unchanged, as EWX_REBOOT and EWX_REBOOT |
    // EWX_FORCE, always with reason 0.
    const UINT flags[] = {EWX_REBOOT, EWX_REBOOT | EWX_FORCE};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].flags, flags[i]);
        EXPECT_EQ(calls[i].reason, 0u);
        EXPECT_TRUE(calls[i].privilegeEnabled);
    }
}

}  // namespace
