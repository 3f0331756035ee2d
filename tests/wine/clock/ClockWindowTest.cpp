// The clock's window in this process, where the test owns the message loop: the time comes
// from a stand-in clock, and timer ticks are given one by one, so a change of the time and an
// interrupted panel slide happen exactly where each case puts them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "clock/ClockWindow_win.h"
#include "tests/wine/clock/ClockDriver_win.h"
#include "tests/wine/clock/LiteralRegion_win.h"
#include "tests/wine/support/Utf8.h"

namespace {

constexpr UINT_PTR kTimer2 = 2;     // slides the panel up
constexpr UINT_PTR kTimer3 = 3;     // slides it down
constexpr int kPanelResting = 358;  // Top of the panel in the skin picture, in pixels
constexpr int kPanelRaised = 270;
constexpr POINT kMLabel{66, 269};
constexpr POINT kFrame{60, 300};

SYSTEMTIME standInNow{};

void WINAPI StandInLocalTime(LPSYSTEMTIME now) {
    *now = standInNow;
}

SYSTEMTIME TimeOfDay(WORD hour, WORD minute, WORD second) {
    SYSTEMTIME time{};
    time.wYear = 2026;
    time.wMonth = 12;
    time.wDay = 14;
    time.wHour = hour;
    time.wMinute = minute;
    time.wSecond = second;
    time.wMilliseconds = 950;  // the clock aims its next tick 50 ms on
    return time;
}

// The user's own text for the time, written independently of the clock.
std::wstring TimeText(const SYSTEMTIME& time) {
    wchar_t text[80] = L"";
    GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &time, nullptr, text, 80);
    return text;
}

// A clock window as StartClock makes it, reading the stand-in time.
std::unique_ptr<ClockWindow> OpenClock() {
    auto clock = std::make_unique<ClockWindow>();
    clock->UseTimeSource(StandInLocalTime);
    if (!clock->Load(GetModuleHandleW(nullptr))) return nullptr;
    clock->AssignSkin(LoadSkinFile(BuildPath(L"clock/skin.bmp").c_str()));
    clock->Show();
    return clock;
}

HWND Pic(const ClockWindow& clock) {
    return FindWindowExW(clock.Handle(), nullptr, ClockWindow::kPictureClass, nullptr);
}

HWND Panel(const ClockWindow& clock) {
    return FindWindowExW(Pic(clock), nullptr, ClockWindow::kPictureClass, nullptr);
}

int PanelTop(const ClockWindow& clock) {
    RECT panel{};
    GetWindowRect(Panel(clock), &panel);
    MapWindowPoints(nullptr, Pic(clock), reinterpret_cast<POINT*>(&panel), 2);
    return panel.top;
}

void Tick(const ClockWindow& clock, UINT_PTR timer, int times) {
    for (int i = 0; i < times; ++i) SendMessageW(clock.Handle(), WM_TIMER, timer, 0);
}

void Press(const ClockWindow& clock, POINT at) {
    SendMessageW(Pic(clock), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
}

void Release(const ClockWindow& clock, POINT at) {
    SendMessageW(Pic(clock), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

void ClickM(const ClockWindow& clock) {
    Press(clock, kMLabel);
    Release(clock, kMLabel);
}

void ClickHide(const ClockWindow& clock) {
    SendMessageW(FindWindowExW(Panel(clock), nullptr, L"Button", L"Hide this now!"), BM_CLICK, 0,
                 0);
}

// Whether "M" is drawn in its enabled yellow: the skin picture painted into a bitmap whose
// bits this test reads itself (GetPixel would ask the X server once per pixel).
bool MDrawnEnabled(const ClockWindow& clock) {
    constexpr int kWidth = 391, kHeight = 398;
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = kWidth;
    format.bmiHeader.biHeight = -kHeight;  // top row first
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    UniqueBitmap surface(CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    UniqueMemDC dc(CreateCompatibleDC(nullptr));
    {
        ScopedSelect select(dc.Get(), surface.Get());
        SendMessageW(Pic(clock), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.Get()), PRF_CLIENT);
    }
    GdiFlush();
    const auto* pixels = static_cast<const RGBQUAD*>(bits);
    int yellow = 0;
    for (int y = 261; y < 278; ++y) {
        for (int x = 58; x < 75; ++x) {
            const RGBQUAD& c = pixels[y * kWidth + x];
            yellow += c.rgbRed > 180 && c.rgbGreen > 180 && c.rgbBlue < 100;
        }
    }
    return yellow > 0;
}

// Stops the timer and says whether it was running: for the end of a case only.
bool TimerWasRunning(const ClockWindow& clock, UINT_PTR timer) {
    return KillTimer(clock.Handle(), timer) != FALSE;
}

class ClockWindowTest : public testing::Test {
protected:
    void SetUp() override {
        ClearSettings();
        standInNow = TimeOfDay(10, 20, 30);
        // The real pointer stays off the clock, whose events these tests give by hand.
        MoveMouseTo(1270, 1010);
    }
    void TearDown() override { ClearSettings(); }
};

}  // namespace

// A new system time or time zone shows at once when the system announces it, and a change it
// does not announce (daylight saving time) by the next second; either way the display goes on
// following the seconds from the new time.
TEST_F(ClockWindowTest, ShowsTheNewTimeAfterAChangeOfTheTimeOrTimeZone) {
    auto clock = OpenClock();
    ASSERT_TRUE(clock);
    ASSERT_TRUE(WaitUntil([&] { return clock->TimeShown() == TimeText(standInNow); }))
        << "shown: " << ToUtf8(clock->TimeShown());
    struct Case {
        const char* What;
        SYSTEMTIME Now;
        bool Announced;  // by WM_TIMECHANGE, as the system does for a new time or time zone
    } cases[] = {
        {"the system time set back an hour", TimeOfDay(9, 20, 30), true},
        {"the time zone moved on by five and a half hours", TimeOfDay(14, 50, 30), true},
        {"the time set forward by three seconds", TimeOfDay(14, 50, 33), true},
        {"daylight saving time ends, unannounced", TimeOfDay(13, 50, 33), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        standInNow = c.Now;
        if (c.Announced) {
            SendMessageW(clock->Handle(), WM_TIMECHANGE, 0, 0);
            EXPECT_EQ(ToUtf8(clock->TimeShown()), ToUtf8(TimeText(c.Now)));
        } else {
            EXPECT_TRUE(WaitUntil([&] { return clock->TimeShown() == TimeText(c.Now); }))
                << "shown: " << ToUtf8(clock->TimeShown());
        }
        ++standInNow.wSecond;
        EXPECT_TRUE(WaitUntil([&] { return clock->TimeShown() == TimeText(standInNow); }))
            << "a second later, shown: " << ToUtf8(clock->TimeShown());
    }
}

// A click, a drag or a close in the middle of a slide leaves the panel resting or raised,
// with "M" and both timers to match, never hovering between them.
TEST_F(ClockWindowTest, InterruptedSlidesEndResolved) {
    enum class End { Resting, Raised, Closed };
    struct Case {
        const char* What;
        void (*Act)(ClockWindow& clock);  // ticks given by hand
        End Then;
        POINT Moved;  // how far the window moved
    } cases[] = {
        {"Hide this now! while rising",
         [](ClockWindow& clock) {
             ClickM(clock);
             Tick(clock, kTimer2, 5);
             ClickHide(clock);
         },
         End::Resting,
         {0, 0}},
        {"M while falling",
         [](ClockWindow& clock) {
             ClickM(clock);
             Tick(clock, kTimer2, 22);
             ClickHide(clock);
             Tick(clock, kTimer3, 5);
             ClickM(clock);
         },
         End::Raised,
         {0, 0}},
        {"Hide, M and Hide again while rising",
         [](ClockWindow& clock) {
             ClickM(clock);
             Tick(clock, kTimer2, 7);
             ClickHide(clock);
             Tick(clock, kTimer3, 2);
             ClickM(clock);
             Tick(clock, kTimer2, 1);
             ClickHide(clock);
         },
         End::Resting,
         {0, 0}},
        {"a drag on the frame while rising",
         [](ClockWindow& clock) {
             ClickM(clock);
             Tick(clock, kTimer2, 5);
             Press(clock, kFrame);
             Tick(clock, kTimer2, 5);
             SendMessageW(Pic(clock), WM_MOUSEMOVE, MK_LBUTTON,
                          MAKELPARAM(kFrame.x + 30, kFrame.y + 20));
             Tick(clock, kTimer2, 5);
             Release(clock, {kFrame.x + 30, kFrame.y + 20});
         },
         End::Raised,
         {30, 20}},
        {"the window closed while rising",
         [](ClockWindow& clock) {
             ClickM(clock);
             Tick(clock, kTimer2, 5);
             SendMessageW(clock.Handle(), WM_CLOSE, 0, 0);
         },
         End::Closed,
         {0, 0}},
    };
    // One window for every case, each from the resting panel; the close comes last.
    auto clock = OpenClock();
    ASSERT_TRUE(clock);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ASSERT_EQ(PanelTop(*clock), kPanelResting);
        ASSERT_TRUE(MDrawnEnabled(*clock));
        RECT before{};
        GetWindowRect(clock->Handle(), &before);
        const HWND window = clock->Handle();
        c.Act(*clock);
        if (c.Then == End::Closed) {
            EXPECT_FALSE(IsWindow(window));
            EXPECT_FALSE(ReadSetting(L"Left")) << "a close stores nothing";
            EXPECT_FALSE(ReadSetting(L"OnTop"));
            continue;
        }
        // The system's timers finish the slide.
        const int end = c.Then == End::Raised ? kPanelRaised : kPanelResting;
        EXPECT_TRUE(WaitUntil([&] { return PanelTop(*clock) == end; }))
            << "panel top " << PanelTop(*clock) << ", expected " << end;
        EXPECT_FALSE(TimerWasRunning(*clock, kTimer2)) << "Timer2 still running";
        EXPECT_FALSE(TimerWasRunning(*clock, kTimer3)) << "Timer3 still running";
        EXPECT_EQ(PanelTop(*clock), end);
        EXPECT_EQ(MDrawnEnabled(*clock), c.Then == End::Resting);
        RECT after{};
        GetWindowRect(clock->Handle(), &after);
        EXPECT_EQ(after.left - before.left, c.Moved.x);
        EXPECT_EQ(after.top - before.top, c.Moved.y);
        if (c.Then == End::Raised) {
            ClickHide(*clock);
            ASSERT_TRUE(WaitUntil([&] { return PanelTop(*clock) == kPanelResting; }));
        }
    }
}
