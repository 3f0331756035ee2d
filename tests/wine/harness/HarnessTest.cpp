// Checks the Wine test environment itself: a display to open windows on.
#include <gtest/gtest.h>
#include <windows.h>

TEST(Harness, OpensAWindowOnTheDisplay) {
    HWND window = CreateWindowExW(0, L"STATIC", L"probe", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50,
                                  nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_GE(GetSystemMetrics(SM_CXSCREEN), 1024);
    DestroyWindow(window);
}
