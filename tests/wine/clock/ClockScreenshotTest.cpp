// Pictures of the clock as a person sees it on a coloured desktop, panel down and panel up,
// kept in the build folder's screenshots/ for a look.
#include <gtest/gtest.h>

#include "tests/wine/clock/ClockDriver_win.h"

namespace {

// A full-screen stand-in for the desktop wallpaper: a vertical teal-to-plum gradient.
LRESULT CALLBACK DesktopProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        ScopedPaint paint(window);
        RECT client{};
        GetClientRect(window, &client);
        for (int y = 0; y < client.bottom; y += 4) {
            const int t = y * 255 / (client.bottom ? client.bottom : 1);
            UniqueBrush brush(CreateSolidBrush(RGB(30 + t / 3, 110 - t / 4, 120 + t / 5)));
            RECT band{0, y, client.right, y + 4};
            FillRect(paint.Get(), &band, brush.Get());
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

TEST(ClockScreenshots, PanelDownAndPanelUp) {
    ClearSettings();
    WNDCLASSW type{};
    type.lpfnWndProc = DesktopProc;
    type.hInstance = GetModuleHandleW(nullptr);
    type.lpszClassName = L"BrisomelTestDesktop";
    RegisterClassW(&type);
    HWND desktop = CreateWindowExW(0, type.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 0, 0,
                                   GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                   nullptr, nullptr, type.hInstance, nullptr);
    ASSERT_NE(desktop, nullptr);
    UpdateWindow(desktop);

    {
        ClockProcess clock;
        ASSERT_TRUE(clock.WaitForWindow());
        // Settle: the first second has been drawn once the display shows green digits.
        WaitUntil([] { return false; }, 1500);
        Screenshot("clock-panel-down");

        const POINT m = clock.Screen(66, 269);
        ClickAt(m);
        ASSERT_TRUE(WaitUntil([&] { return clock.PanelTop() == 270; }));
        MoveMouseTo(1270, 1010);
        WaitUntil([] { return false; }, 500);
        Screenshot("clock-panel-up");
    }
    DestroyWindow(desktop);
}
