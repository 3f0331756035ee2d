// The clock as a person sees it on a coloured desktop, panel down and panel up, read back from
// the X display and held against the skin bitmap the build drew: every opaque pixel of the
// skin shows as it is, every pure-blue one shows the desktop behind. The pictures are kept in
// the build folder's screenshots/ for a look.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tests/wine/clock/ClockDriver_win.h"
#include "tests/wine/clock/LiteralRegion_win.h"

namespace {

constexpr COLORREF kTransparent = RGB(0, 0, 255);
// Each reading of the screen runs an X program, which a busy machine makes slow; the first one
// may come before the clock has painted.
constexpr DWORD kScreenWaitMs = 30000;
constexpr COLORREF kPanelColour = RGB(128, 64, 0);
// Label1 and Label2 in the skin picture, in pixels, with a margin for the engraved "M".
constexpr RECT kTimeDisplay{101, 275, 290, 321};
constexpr RECT kMLabel{56, 259, 77, 280};

// A full-screen stand-in for the desktop wallpaper: a vertical teal-to-plum gradient in bands
// of 4 rows.
COLORREF DesktopColour(int y, int height) {
    const int t = (y - y % 4) * 255 / (height ? height : 1);
    return RGB(30 + t / 3, 110 - t / 4, 120 + t / 5);
}

LRESULT CALLBACK DesktopProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        ScopedPaint paint(window);
        RECT client{};
        GetClientRect(window, &client);
        for (int y = 0; y < client.bottom; y += 4) {
            UniqueBrush brush(CreateSolidBrush(DesktopColour(y, client.bottom)));
            RECT band{0, y, client.right, y + 4};
            FillRect(paint.Get(), &band, brush.Get());
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

struct Picture {
    int Width = 0;
    int Height = 0;
    std::vector<COLORREF> Pixels;  // row by row

    COLORREF At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
};

// The skin as the build drew it into skin.bmp.
Picture SkinPicture() {
    Picture skin;
    UniqueBitmap bitmap = LoadSkinFile(BuildPath(L"clock/skin.bmp").c_str());
    BITMAP info{};
    if (!bitmap || !GetObjectW(bitmap.Get(), sizeof info, &info)) return skin;
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = info.bmWidth;
    format.bmiHeader.biHeight = -info.bmHeight;  // top row first
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    std::vector<RGBQUAD> bits(static_cast<size_t>(info.bmWidth) * info.bmHeight);
    ScopedDC screen(nullptr);
    if (GetDIBits(screen.Get(), bitmap.Get(), 0, info.bmHeight, bits.data(), &format,
                  DIB_RGB_COLORS) != info.bmHeight) {
        return skin;
    }
    skin.Width = info.bmWidth;
    skin.Height = info.bmHeight;
    for (const RGBQUAD& bit : bits) {
        skin.Pixels.push_back(RGB(bit.rgbRed, bit.rgbGreen, bit.rgbBlue));
    }
    return skin;
}

// What the screen shows where it should show something else.
struct Differences {
    int Count = 0;
    std::string First;
};

// Each pixel of the clock's box on the screen against what it must show: `expected` gives the
// colour for a point of the skin picture, or nullopt where anything may show.
template <typename Expected>
Differences CompareScreen(const ClockProcess& clock, const Picture& skin, Expected expected) {
    const POINT origin = clock.Screen(0, 0);
    const auto shown =
        ScreenPixels({origin.x, origin.y, origin.x + skin.Width, origin.y + skin.Height});
    if (!shown) return {1, "the screen could not be read"};
    Differences differences;
    for (int y = 0; y < skin.Height; ++y) {
        for (int x = 0; x < skin.Width; ++x) {
            const std::optional<COLORREF> wanted = expected(x, y, origin.y + y);
            const COLORREF actual = (*shown)[static_cast<size_t>(y) * skin.Width + x];
            if (!wanted || *wanted == actual) continue;
            if (differences.Count++ == 0) {
                char text[160];
                snprintf(text, sizeof text,
                         "first at %d,%d of the skin: expected 0x%06lX, shown 0x%06lX", x, y,
                         static_cast<unsigned long>(*wanted), static_cast<unsigned long>(actual));
                differences.First = text;
            }
        }
    }
    return differences;
}

bool Inside(const RECT& rect, int x, int y) {
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

}  // namespace

TEST(ClockScreenshots, PanelDownAndPanelUpShowTheSkinOverTheDesktop) {
    ClearSettings();
    const Picture skin = SkinPicture();
    ASSERT_EQ(skin.Width, 391);
    ASSERT_EQ(skin.Height, 398);

    WNDCLASSW type{};
    type.lpfnWndProc = DesktopProc;
    type.hInstance = GetModuleHandleW(nullptr);
    type.lpszClassName = L"BrisomelTestDesktop";
    RegisterClassW(&type);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    HWND desktop = CreateWindowExW(0, type.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 0, 0,
                                   GetSystemMetrics(SM_CXSCREEN), screenHeight, nullptr, nullptr,
                                   type.hInstance, nullptr);
    ASSERT_NE(desktop, nullptr);
    UpdateWindow(desktop);
    MoveMouseTo(1270, 1010);

    {
        ClockProcess clock;
        ASSERT_TRUE(clock.WaitForWindow());
        // Panel down: the skin, cut to its outline; the labels change and are left out.
        Differences down;
        EXPECT_TRUE(WaitUntil(
            [&] {
                down = CompareScreen(
                    clock, skin, [&](int x, int y, int screenY) -> std::optional<COLORREF> {
                        if (Inside(kTimeDisplay, x, y) || Inside(kMLabel, x, y)) return {};
                        const COLORREF own = skin.At(x, y);
                        return own == kTransparent ? DesktopColour(screenY, screenHeight) : own;
                    });
                return down.Count == 0;
            },
            kScreenWaitMs))
            << down.Count << " pixels differ, " << down.First;
        Screenshot("clock-panel-down");

        // Panel up: it covers the time display wherever the skin lets it show, with its own
        // controls on it; around it the skin and the desktop are as before.
        ClickAt(clock.Screen(66, 269));
        ASSERT_TRUE(WaitUntil([&] { return clock.PanelTop() == 270; }));
        RECT panel{};
        GetWindowRect(clock.Panel(), &panel);
        MapWindowPoints(nullptr, clock.Pic(), reinterpret_cast<POINT*>(&panel), 2);
        std::vector<RECT> controls;
        for (HWND control : ChildWindows(clock.Panel())) {
            RECT rect{};
            GetWindowRect(control, &rect);
            MapWindowPoints(nullptr, clock.Pic(), reinterpret_cast<POINT*>(&rect), 2);
            controls.push_back(rect);
        }
        ASSERT_EQ(controls.size(), 3u);
        Differences up;
        EXPECT_TRUE(WaitUntil(
            [&] {
                up = CompareScreen(clock, skin,
                                   [&](int x, int y, int screenY) -> std::optional<COLORREF> {
                                       if (Inside(kMLabel, x, y)) return {};
                                       for (const RECT& control : controls) {
                                           if (Inside(control, x, y)) return {};
                                       }
                                       const COLORREF own = skin.At(x, y);
                                       if (own == kTransparent)
                                           return DesktopColour(screenY, screenHeight);
                                       return Inside(panel, x, y) ? kPanelColour : own;
                                   });
                return up.Count == 0;
            },
            kScreenWaitMs))
            << up.Count << " pixels differ, " << up.First;
        Screenshot("clock-panel-up");
    }
    DestroyWindow(desktop);
}
