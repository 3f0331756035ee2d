// The splash window built inside the test program, where the pointer's cursor can be read:
// Wine reports another process's cursor to no one. GetCursor reads the cursor of this thread,
// which owns the splash; GetCursorInfo would read the foreground window's, and the splash is
// never activated.
#include <gtest/gtest.h>
#include <windows.h>

#include "setup/startup/Splash_win.h"
#include "tests/wine/support/Input.h"
#include "tests/wine/support/Wait.h"

namespace {

TEST(Splash, WaitCursorOverTheWholeWindow) {
    Splash state;
    BuildSplash(state, nullptr);
    // No package behind the test program: the load must not run.
    state.LoadTimer.Stop();
    Window& splash = state.SplashWindow;
    ASSERT_TRUE(WaitUntil([&] { return ::IsWindowVisible(splash.Handle()) != FALSE; }));
    const RECT rect = splash.Bounds();
    struct Case {
        const char* name;
        int x, y;
    } cases[] = {{"over the label", 60, 36}, {"over the gradient", 144, 70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveMouseTo(rect.left + c.x, rect.top + c.y);
        EXPECT_TRUE(
            WaitUntil([] { return ::GetCursor() == ::LoadCursorW(nullptr, IDC_WAIT); }, 3000))
            << "cursor " << ::GetCursor();
    }
    MoveMouseTo(5, 5);
    splash.onDestroy = nullptr;
    splash.Destroy();
}

}  // namespace
