// The real clock program under Wine, driven with real X pointer events.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "clock/Settings_win.h"
#include "tests/wine/clock/ClockDriver_win.h"
#include "tests/wine/clock/LiteralRegion_win.h"
#include "tests/wine/support/Registry.h"
#include "tests/wine/support/Utf8.h"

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

// The clock's settings key with a DACL that grants nobody anything, until destroyed. Its
// owner may still change the DACL, and so gives the key back for the next test.
class DeniedSettingsKey {
public:
    DeniedSettingsKey() {
        UniqueKey key;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, WRITE_DAC, nullptr,
                            key.Put(), nullptr) != ERROR_SUCCESS) {
            return;
        }
        ACL nobody{};
        SECURITY_DESCRIPTOR descriptor{};
        denied_ =
            InitializeAcl(&nobody, sizeof nobody, ACL_REVISION) &&
            InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) &&
            SetSecurityDescriptorDacl(&descriptor, TRUE, &nobody, FALSE) &&
            RegSetKeySecurity(key.Get(), DACL_SECURITY_INFORMATION, &descriptor) == ERROR_SUCCESS;
    }
    ~DeniedSettingsKey() {
        UniqueKey key;
        SECURITY_DESCRIPTOR descriptor{};
        // A null DACL grants everyone everything again.
        EXPECT_TRUE(RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, WRITE_DAC, key.Put()) ==
                        ERROR_SUCCESS &&
                    InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) &&
                    SetSecurityDescriptorDacl(&descriptor, TRUE, nullptr, FALSE) &&
                    RegSetKeySecurity(key.Get(), DACL_SECURITY_INFORMATION, &descriptor) ==
                        ERROR_SUCCESS)
            << "the settings key stays denied";
    }
    bool Denied() const { return denied_; }

private:
    bool denied_ = false;
};

// A message box of the clock's process, once shown.
HWND ClockMessage(const ClockProcess& clock) {
    DWORD process = 0;
    GetWindowThreadProcessId(clock.Window(), &process);
    HWND box = nullptr;
    WaitUntil([&] { return (box = VisibleTopLevel(process, L"#32770")) != nullptr; });
    return box;
}

// Where the clock stands when it has no usable stored place: its visible skin (columns 48..343
// and rows 36..345 of the window) centred in the work area.
POINT CentredPlace() {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    return {work.left + (work.right - work.left - 296) / 2 - 48,
            work.top + (work.bottom - work.top - 310) / 2 - 36};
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

TEST_F(ClockProgram, TimeDisplayFollowsTheSeconds) {
    ClockProcess clock;
    ASSERT_TRUE(clock.WaitForWindow());
    const POINT corner = clock.Screen(103, 277);  // Label1, 185 x 42 pixels
    const RECT display{corner.x, corner.y, corner.x + 185, corner.y + 42};
    auto shown = ScreenPixels(display);
    ASSERT_TRUE(shown);
    for (int change = 1; change <= 2; ++change) {
        SCOPED_TRACE(testing::Message() << "change " << change);
        EXPECT_TRUE(WaitUntil(
            [&] {
                auto now = ScreenPixels(display);
                if (!now || *now == *shown) return false;
                shown = std::move(now);
                return true;
            },
            5000));
    }
    const auto green = std::count_if(shown->begin(), shown->end(), [](COLORREF c) {
        return GetGValue(c) > 150 && GetRValue(c) < 100 && GetBValue(c) < 100;
    });
    EXPECT_GT(green, 50) << "green digits on the display";
}

TEST_F(ClockProgram, PanelSlidesUpAndDownAndMIsDisabledWhileUp) {
    ClockProcess clock;
    ASSERT_TRUE(clock.WaitForWindow());
    EXPECT_EQ(clock.PanelTop(), kPanelResting);
    ASSERT_TRUE(WaitUntil([&] { return YellowPixelsOfM(clock) > 0; })) << "M drawn enabled";

    RaisePanel(clock);
    EXPECT_TRUE(WaitUntil([&] { return YellowPixelsOfM(clock) == 0; })) << "M drawn disabled";
    // A click on the disabled "M" starts nothing: the panel stays where it stopped. A click on
    // the check box after it marks its end: clicks are handled in order, so once the box has
    // turned, the click on "M" has done all it will.
    const HWND check = clock.PanelControl(L"Поверх всего");
    ClickAt(clock.Screen(kMLabel.x, kMLabel.y));
    Click(check);
    // A panel the click on "M" set moving may take the box away from under the pointer.
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(check, BM_GETCHECK, 0, 0) == BST_CHECKED; }))
        << "the check box did not turn, the panel stands at " << clock.PanelTop() << ", not "
        << kPanelRaised;
    EXPECT_EQ(clock.PanelTop(), kPanelRaised) << "the click on the disabled M moved the panel";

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
    const RECT screen = monitor.rcMonitor;
    const RECT work = monitor.rcWork;
    const int centredLeft = CentredPlace().x;
    const int centredTop = CentredPlace().y;
    const auto twips = [](int pixels) { return std::to_wstring(pixels * 15); };
    struct Case {
        const char* name;
        std::optional<std::wstring> left;
        std::optional<std::wstring> top;
        int expectedLeft, expectedTop;
    } cases[] = {
        {"first start", std::nullopt, std::nullopt, centredLeft, centredTop},
        {"not numbers", L"left", L"12px", centredLeft, centredTop},
        {"one missing", L"1500", std::nullopt, centredLeft, centredTop},
        {"off every monitor, up and left", L"-150000", L"-150000", work.left - 48, work.top - 36},
        {"off every monitor, down and right", L"150000", L"150000", work.right - 344,
         work.bottom - 346},
        // The window's box reached onto the screen by its transparent corners only, 20 x 20
        // pixels of them, and was kept there with nothing of the clock to be seen.
        {"only a transparent corner on the screen, down and right", twips(screen.right - 68),
         twips(screen.bottom - 56), work.right - 344, work.bottom - 346},
        {"only a transparent corner on the screen, down and left", twips(screen.left - 324),
         twips(screen.bottom - 56), work.left - 48, work.bottom - 346},
        // Numbers beyond any screen went through an out-of-range float-to-int cast. Written
        // without a decimal separator, which follows the user's locale.
        {"huge numbers", L"1E+30", L"34E+37", work.right - 344, work.bottom - 346},
        {"huge negative numbers", L"-1E+30", L"-34E+37", work.left - 48, work.top - 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSettings();
        if (c.left) PutSetting(L"Left", c.left->c_str());
        if (c.top) PutSetting(L"Top", c.top->c_str());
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

// A first clock started from an elevated setup owns the instance mutex with a security
// descriptor that a later, ordinary start may not open. CreateMutexW then failed with
// ERROR_ACCESS_DENIED instead of ERROR_ALREADY_EXISTS, and a second clock appeared.
TEST_F(ClockProgram, SecondStartEndsWhenTheRunningClocksMutexIsOutOfReach) {
    constexpr wchar_t kMutex[] = L"Local\\Tolvane.Brisomel.SingleInstance";
    ACL noAccess{};
    ASSERT_TRUE(InitializeAcl(&noAccess, sizeof noAccess, ACL_REVISION));
    SECURITY_DESCRIPTOR descriptor{};
    ASSERT_TRUE(InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION));
    ASSERT_TRUE(SetSecurityDescriptorDacl(&descriptor, TRUE, &noAccess, FALSE));
    SECURITY_ATTRIBUTES attributes{sizeof attributes, &descriptor, FALSE};
    UniqueHandle held(CreateMutexW(&attributes, FALSE, kMutex));
    ASSERT_TRUE(held);
    UniqueHandle probe(CreateMutexW(nullptr, FALSE, kMutex));
    ASSERT_FALSE(probe);
    ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

    ClockProcess clock;
    EXPECT_TRUE(clock.WaitForExit()) << "a second clock runs";
    EXPECT_EQ(clock.ExitCode(), 0u);
    EXPECT_EQ(CountClockWindows(), 0);
}

// Tab did not move through the panel's controls at all: the clock's message loop had no
// dialog keys.
TEST_F(ClockProgram, KeyboardWorksTheRaisedPanelAsADialog) {
    ClockProcess clock;
    ASSERT_TRUE(clock.WaitForWindow());
    RaisePanel(clock);
    const HWND check = clock.PanelControl(L"Поверх всего");
    const HWND rec = clock.PanelControl(L"Rec in Reg");
    const HWND hide = clock.PanelControl(L"Hide this now!");
    const auto focus = [&] {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(GetWindowThreadProcessId(clock.Window(), nullptr), &info);
        return info.hwndFocus;
    };
    const auto name = [&](HWND window) -> std::string {
        return window == check            ? "the check box"
               : window == rec            ? "Rec in Reg"
               : window == hide           ? "Hide this now!"
               : window == clock.Window() ? "the clock window"
                                          : "another window";
    };
    enum class Then { Nothing, Ticked, OnTopAndStored, PanelDown };
    struct Step {
        const char* key;  // xdotool's name
        HWND focus;
        Then then;  // what else the key must have done
    } steps[] = {
        {"Tab", check, Then::Nothing},       {"Tab", rec, Then::Nothing},
        {"Tab", hide, Then::Nothing},        {"Tab", check, Then::Nothing},
        {"shift+Tab", hide, Then::Nothing},  {"shift+Tab", rec, Then::Nothing},
        {"shift+Tab", check, Then::Nothing}, {"space", check, Then::Ticked},
        {"Tab", rec, Then::Nothing},         {"Return", rec, Then::OnTopAndStored},
        {"Tab", hide, Then::Nothing},        {"space", clock.Window(), Then::PanelDown},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.key << " to " << name(s.focus));
        PressKey(s.key);
        EXPECT_TRUE(WaitUntil([&] { return focus() == s.focus; })) << "focus on " << name(focus());
        switch (s.then) {
            case Then::Nothing:
                break;
            case Then::Ticked:
                EXPECT_TRUE(WaitUntil(
                    [&] { return SendMessageW(check, BM_GETCHECK, 0, 0) == BST_CHECKED; }));
                break;
            case Then::OnTopAndStored:
                EXPECT_TRUE(WaitUntil([&] { return clock.Topmost(); }));
                EXPECT_TRUE(WaitUntil([&] { return Text(ReadSetting(L"OnTop")) == "1"; }))
                    << "OnTop " << Text(ReadSetting(L"OnTop"));
                break;
            case Then::PanelDown:
                EXPECT_TRUE(WaitUntil([&] { return clock.PanelTop() == kPanelResting; }))
                    << "panel top " << clock.PanelTop();
                break;
        }
    }
    // The resting panel is out of sight and out of the keyboard's reach: these keys neither
    // untick the box nor move the focus into the panel, so once it is up again the first Tab
    // comes to the check box.
    PressKey("Tab space");
    RaisePanel(clock);
    PressKey("Tab");
    EXPECT_TRUE(WaitUntil([&] { return focus() == check; })) << "focus on " << name(focus());
    EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_CHECKED);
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

// Values that are not text read as absent: the clock starts where it starts the first time,
// in the normal band, and "Rec in Reg" stores the choice over the wrong value.
TEST_F(ClockProgram, SettingsOfTheWrongTypeReadAsAbsent) {
    const RegValue number{REG_DWORD, std::string("\xB8\x0B\0\0", 4)};  // 3000
    ASSERT_TRUE(SetRegValue(HKEY_CURRENT_USER, kSettingsKey, L"Left", number));
    ASSERT_TRUE(SetRegValue(HKEY_CURRENT_USER, kSettingsKey, L"Top", RegValue{REG_BINARY, "1500"}));
    ASSERT_TRUE(SetRegValue(HKEY_CURRENT_USER, kSettingsKey, L"OnTop",
                            RegValue{REG_DWORD, std::string("\1\0\0\0", 4)}));
    ClockProcess clock;
    ASSERT_TRUE(clock.WaitForWindow());
    EXPECT_EQ(clock.WindowRect().left, CentredPlace().x);
    EXPECT_EQ(clock.WindowRect().top, CentredPlace().y);

    // The message loop, which takes the click on "M", starts once the stored choice is applied.
    RaisePanel(clock);
    const HWND check = clock.PanelControl(L"Поверх всего");
    EXPECT_FALSE(clock.Topmost());
    EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    Click(check);
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(check, BM_GETCHECK, 0, 0) == BST_CHECKED; }));
    Click(clock.PanelControl(L"Rec in Reg"));
    EXPECT_TRUE(WaitUntil([&] { return Text(ReadSetting(L"OnTop")) == "1"; }))
        << "OnTop " << Text(ReadSetting(L"OnTop"));
    EXPECT_TRUE(clock.Topmost());
}

// A settings key the user may neither read nor write: the clock starts where it starts the
// first time, and a choice or a position it cannot store takes effect for this run and is
// reported, not dropped without a word.
TEST_F(ClockProgram, SettingsKeyItMayNotUse) {
    PutSetting(L"Left", L"3000");
    PutSetting(L"Top", L"1500");
    PutSetting(L"OnTop", L"1");
    DeniedSettingsKey denied;
    ASSERT_TRUE(denied.Denied());
    UniqueKey probe;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_QUERY_VALUE, probe.Put()),
              ERROR_ACCESS_DENIED);

    ClockProcess clock;
    ASSERT_TRUE(clock.WaitForWindow());
    EXPECT_EQ(clock.WindowRect().left, CentredPlace().x);

    RaisePanel(clock);
    const HWND check = clock.PanelControl(L"Поверх всего");
    EXPECT_FALSE(clock.Topmost()) << "the stored choice cannot be read";
    EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    Click(check);
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(check, BM_GETCHECK, 0, 0) == BST_CHECKED; }));
    Click(clock.PanelControl(L"Rec in Reg"));
    HWND message = ClockMessage(clock);
    ASSERT_NE(message, nullptr) << "the choice was not stored, and nothing said so";
    EXPECT_NE(DialogText(message).find(L"«Поверх всего» действует, пока часы открыты, но не "
                                       L"сохранено"),
              std::wstring::npos)
        << ToUtf8(DialogText(message));
    EXPECT_TRUE(clock.Topmost()) << "the choice holds for this run";
    Screenshot(message, "clock-on-top-not-stored");
    Click(GetDlgItem(message, IDOK));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(message); }));

    const POINT frame = clock.Screen(kFrame.x, kFrame.y);
    Xdotool("mousemove " + std::to_string(frame.x) + " " + std::to_string(frame.y) +
            " click --repeat 2 --delay 60 1");
    message = ClockMessage(clock);
    ASSERT_NE(message, nullptr) << "the position was not stored, and nothing said so";
    EXPECT_NE(DialogText(message).find(L"Положение часов не сохранено"), std::wstring::npos)
        << ToUtf8(DialogText(message));
    Click(GetDlgItem(message, IDOK));
    EXPECT_TRUE(clock.WaitForExit()) << "the double-click still ends the clock";
    EXPECT_EQ(clock.ExitCode(), 0u);
}
