// The real clock program under Wine, driven with real X pointer events.
#include <gtest/gtest.h>

#include <string>

#include "tests/wine/clock/ClockDriver_win.h"
#include "tests/wine/clock/LiteralRegion_win.h"

namespace {

// Points of the skin picture, in pixels.
constexpr POINT kFrame{60, 300};         // the plinth, left of the display
constexpr POINT kTimeDisplay{195, 298};  // Label1
constexpr POINT kMLabel{66, 269};        // Label2
constexpr int kPanelResting = 358;       // 5370 twips
constexpr int kPanelRaised = 270;        // 4050 twips

// Yellow pixels of the "M" on the screen: none while it is drawn disabled.
int YellowPixelsOfM(const ClockProcess& clock) {
    const POINT corner = clock.Screen(58, 261);
    const auto pixels = ScreenPixels({corner.x, corner.y, corner.x + 17, corner.y + 17});
    if (!pixels) return -1;
    int yellow = 0;
    for (COLORREF c : *pixels) {
        yellow += GetRValue(c) > 180 && GetGValue(c) > 180 && GetBValue(c) < 100;
    }
    return yellow;
}

bool SameRect(const RECT& a, const RECT& b) {
    return EqualRect(&a, &b) != FALSE;
}

std::string Text(const std::optional<std::wstring>& text) {
    return text ? std::string(text->begin(), text->end()) : "<absent>";
}

void RaisePanel(ClockProcess& clock) {
    ClickAt(clock.Screen(kMLabel.x, kMLabel.y));
    ASSERT_TRUE(WaitUntil([&] { return clock.PanelTop() == kPanelRaised; }))
        << "panel top " << clock.PanelTop();
}

class ClockProgram : public testing::Test {
protected:
    void SetUp() override {
        ClearSettings();
        // Out of the way of the clock, so no stray pointer state carries over.
        MoveMouseTo(1270, 1010);
    }
    void TearDown() override { ClearSettings(); }
};

}  // namespace

TEST_F(ClockProgram, RegionFollowsTheSkin) {
    ClockProcess clock;
    ASSERT_TRUE(clock.WaitForWindow());
    UniqueRgn region(CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(GetWindowRgn(clock.Window(), region.Get()), ERROR);
    EXPECT_FALSE(PtInRegion(region.Get(), 0, 0)) << "transparent corner";
    EXPECT_TRUE(PtInRegion(region.Get(), kFrame.x, kFrame.y)) << "frame";
    EXPECT_FALSE(PtInRegion(region.Get(), 150, 380)) << "under the resting panel";

    UniqueBitmap skin =
        LoadSkinFile((ClockExe().substr(0, ClockExe().size() - 12) + L"skin.bmp").c_str());
    ASSERT_TRUE(skin);
    UniqueRgn expected = LiteralPictureToRegion(skin.Get(), RGB(0, 0, 255));
    EXPECT_TRUE(EqualRgn(region.Get(), expected.Get()));
}

TEST_F(ClockProgram, DragWithAnyButtonMovesByThePointersMovement) {
    ClockProcess clock;
    ASSERT_TRUE(clock.WaitForWindow());
    struct Case {
        int button;
        int dx, dy;
    } cases[] = {{1, 37, 23}, {3, -41, 17}, {2, 29, -31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button);
        const RECT before = clock.WindowRect();
        const POINT from = clock.Screen(kFrame.x, kFrame.y);
        Drag(from, {from.x + c.dx, from.y + c.dy}, c.button);
        RECT expected = before;
        OffsetRect(&expected, c.dx, c.dy);
        EXPECT_TRUE(WaitUntil([&] { return SameRect(clock.WindowRect(), expected); }))
            << "window at " << clock.WindowRect().left << "," << clock.WindowRect().top
            << ", expected " << expected.left << "," << expected.top;
    }
}

TEST_F(ClockProgram, DragStartingOnTheTimeDisplayDoesNotMove) {
    ClockProcess clock;
    ASSERT_TRUE(clock.WaitForWindow());
    const RECT before = clock.WindowRect();
    const POINT display = clock.Screen(kTimeDisplay.x, kTimeDisplay.y);
    Drag(display, {display.x + 50, display.y + 40}, 1);
    // A drag on the frame afterwards moves the window by its own movement only.
    const POINT frame = clock.Screen(kFrame.x, kFrame.y);
    Drag(frame, {frame.x + 10, frame.y + 10}, 1);
    RECT expected = before;
    OffsetRect(&expected, 10, 10);
    EXPECT_TRUE(WaitUntil([&] { return SameRect(clock.WindowRect(), expected); }))
        << "window at " << clock.WindowRect().left << "," << clock.WindowRect().top << ", expected "
        << expected.left << "," << expected.top;
}

TEST_F(ClockProgram, PanelSlidesUpAndDownAndMIsDisabledWhileUp) {
    ClockProcess clock;
    ASSERT_TRUE(clock.WaitForWindow());
    EXPECT_EQ(clock.PanelTop(), kPanelResting);
    ASSERT_TRUE(WaitUntil([&] { return YellowPixelsOfM(clock) > 0; })) << "M drawn enabled";

    RaisePanel(clock);
    EXPECT_TRUE(WaitUntil([&] { return YellowPixelsOfM(clock) == 0; })) << "M drawn disabled";
    // A click on the disabled "M" starts nothing: the panel stays where it stopped.
    ClickAt(clock.Screen(kMLabel.x, kMLabel.y));
    EXPECT_EQ(clock.PanelTop(), kPanelRaised);

    Click(clock.PanelControl(L"Hide this now!"));
    EXPECT_TRUE(WaitUntil([&] { return clock.PanelTop() == kPanelResting; }))
        << "panel top " << clock.PanelTop();
    EXPECT_TRUE(WaitUntil([&] { return YellowPixelsOfM(clock) > 0; })) << "M enabled again";
    // And "M" works again at once.
    RaisePanel(clock);
}

TEST_F(ClockProgram, RecInRegAppliesAndStoresTheOnTopChoice) {
    ClockProcess clock;
    ASSERT_TRUE(clock.WaitForWindow());
    ASSERT_FALSE(clock.Topmost());
    RaisePanel(clock);
    const HWND check = clock.PanelControl(L"Поверх всего");
    ASSERT_NE(check, nullptr);
    RECT box{};
    GetWindowRect(check, &box);
    const POINT tick{box.left + 6, (box.top + box.bottom) / 2};
    struct Case {
        LRESULT checked;
        bool topmost;
        const char* stored;
    } cases[] = {{BST_CHECKED, true, "1"}, {BST_UNCHECKED, false, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ClickAt(tick);
        ASSERT_TRUE(WaitUntil([&] { return SendMessageW(check, BM_GETCHECK, 0, 0) == c.checked; }));
        // Ticking alone changes nothing yet.
        EXPECT_EQ(clock.Topmost(), !c.topmost);
        Click(clock.PanelControl(L"Rec in Reg"));
        EXPECT_TRUE(WaitUntil([&] { return clock.Topmost() == c.topmost; }));
        EXPECT_TRUE(WaitUntil([&] { return Text(ReadSetting(L"OnTop")) == c.stored; }))
            << "OnTop " << Text(ReadSetting(L"OnTop"));
    }
}

TEST_F(ClockProgram, DoubleClickStoresThePositionAndTheNextStartRestoresIt) {
    struct Case {
        const char* name;
        const wchar_t* left;
        const wchar_t* top;
        int dx, dy;  // a drag before the double-click
        const char* storedLeft;
        const char* storedTop;
    } cases[] = {
        {"moved on the screen", L"3000", L"1500", 37, 23, "3555", "1845"},
        {"partly off the top left", L"-150", L"-75", 0, 0, "-150", "-75"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutSetting(L"Left", c.left);
        PutSetting(L"Top", c.top);
        RECT stored{};
        {
            ClockProcess clock;
            ASSERT_TRUE(clock.WaitForWindow());
            if (c.dx || c.dy) {
                const RECT before = clock.WindowRect();
                const POINT from = clock.Screen(kFrame.x, kFrame.y);
                Drag(from, {from.x + c.dx, from.y + c.dy}, 1);
                ASSERT_TRUE(
                    WaitUntil([&] { return clock.WindowRect().left == before.left + c.dx; }));
            }
            stored = clock.WindowRect();
            const POINT frame = clock.Screen(kFrame.x, kFrame.y);
            Xdotool("mousemove " + std::to_string(frame.x) + " " + std::to_string(frame.y) +
                    " click --repeat 2 --delay 60 1");
            ASSERT_TRUE(clock.WaitForExit()) << "the double-click ends the clock";
        }
        EXPECT_EQ(Text(ReadSetting(L"Left")), c.storedLeft);
        EXPECT_EQ(Text(ReadSetting(L"Top")), c.storedTop);

        ClockProcess next;
        ASSERT_TRUE(next.WaitForWindow());
        EXPECT_EQ(next.WindowRect().left, stored.left);
        EXPECT_EQ(next.WindowRect().top, stored.top);
    }
}

TEST_F(ClockProgram, ClosingOtherwiseStoresNothing) {
    PutSetting(L"Left", L"1500");
    PutSetting(L"Top", L"1500");
    ClockProcess clock;
    ASSERT_TRUE(clock.WaitForWindow());
    const POINT from = clock.Screen(kFrame.x, kFrame.y);
    Drag(from, {from.x + 20, from.y + 20}, 1);
    ASSERT_TRUE(WaitUntil([&] { return clock.WindowRect().left == 120; }));
    clock.Close();
    ASSERT_TRUE(clock.WaitForExit());
    EXPECT_EQ(Text(ReadSetting(L"Left")), "1500");
    EXPECT_EQ(Text(ReadSetting(L"Top")), "1500");
}

TEST_F(ClockProgram, StartPositionWithoutAUsablePosition) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT work = monitor.rcWork;
    // The visible skin is columns 48..343 and rows 36..345 of the window.
    const int centredLeft = work.left + (work.right - work.left - 296) / 2 - 48;
    const int centredTop = work.top + (work.bottom - work.top - 310) / 2 - 36;
    struct Case {
        const char* name;
        const wchar_t* left;
        const wchar_t* top;
        int expectedLeft, expectedTop;
    } cases[] = {
        {"first start", nullptr, nullptr, centredLeft, centredTop},
        {"not numbers", L"left", L"12px", centredLeft, centredTop},
        {"one missing", L"1500", nullptr, centredLeft, centredTop},
        {"off every monitor, up and left", L"-150000", L"-150000", work.left - 48, work.top - 36},
        {"off every monitor, down and right", L"150000", L"150000", work.right - 344,
         work.bottom - 346},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSettings();
        if (c.left) PutSetting(L"Left", c.left);
        if (c.top) PutSetting(L"Top", c.top);
        ClockProcess clock;
        ASSERT_TRUE(clock.WaitForWindow());
        EXPECT_EQ(clock.WindowRect().left, c.expectedLeft);
        EXPECT_EQ(clock.WindowRect().top, c.expectedTop);
    }
}

TEST_F(ClockProgram, StoredOnTopChoiceIsAppliedAtStart) {
    struct Case {
        const wchar_t* onTop;
        bool topmost;
    } cases[] = {{L"1", true}, {L"0", false}, {nullptr, false}, {L"yes", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.onTop ? std::string(c.onTop, c.onTop + wcslen(c.onTop)) : "absent");
        ClearSettings();
        if (c.onTop) PutSetting(L"OnTop", c.onTop);
        ClockProcess clock;
        ASSERT_TRUE(clock.WaitForWindow());
        EXPECT_TRUE(WaitUntil([&] { return clock.Topmost() == c.topmost; }));
        EXPECT_EQ(SendMessageW(clock.PanelControl(L"Поверх всего"), BM_GETCHECK, 0, 0),
                  c.topmost ? BST_CHECKED : BST_UNCHECKED);
    }
}

TEST_F(ClockProgram, SecondStartEndsAtOnce) {
    ClockProcess first;
    ASSERT_TRUE(first.WaitForWindow());
    ClockProcess second;
    ASSERT_TRUE(second.WaitForExit()) << "the second instance keeps running";
    EXPECT_EQ(second.ExitCode(), 0u);
    EXPECT_EQ(CountClockWindows(), 1);
    EXPECT_TRUE(IsWindowVisible(first.Window()));
}

TEST_F(ClockProgram, RunsAlikeWithoutTheCursorFile) {
    // The cursor file the build puts beside the program is a real cursor.
    const std::wstring exe = ClockExe();
    const std::wstring folder = exe.substr(0, exe.find_last_of(L'\\'));
    UniqueCursor cursor(LoadCursorFromFileW((folder + L"\\Chk.dll").c_str()));
    EXPECT_TRUE(cursor) << "Chk.dll does not load as a cursor";

    const std::wstring lonely = TempFolder() + L"BrisomelNoCursor";
    CreateDirectoryW(lonely.c_str(), nullptr);
    DeleteFileW((lonely + L"\\Chk.dll").c_str());
    ASSERT_TRUE(CopyFileW(exe.c_str(), (lonely + L"\\Brisomel.exe").c_str(), FALSE));

    ClockProcess clock(lonely + L"\\Brisomel.exe");
    ASSERT_TRUE(clock.WaitForWindow());
    UniqueRgn region(CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(GetWindowRgn(clock.Window(), region.Get()), ERROR);
    EXPECT_TRUE(PtInRegion(region.Get(), kFrame.x, kFrame.y));
    const RECT before = clock.WindowRect();
    const POINT from = clock.Screen(kFrame.x, kFrame.y);
    Drag(from, {from.x + 15, from.y + 5}, 1);
    EXPECT_TRUE(WaitUntil([&] { return clock.WindowRect().left == before.left + 15; }));
    RaisePanel(clock);
}
