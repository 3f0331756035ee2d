// The control layer on a real window: one window with every kind of control, driven by real
// clicks and keys, and rendered through WM_PRINTCLIENT to check what each kind paints.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "format/Cp1251.h"
#include "setup/controls/Controls_win.h"
#include "setup/controls/GradientColors.h"
#include "setup/controls/MessageLoop_win.h"
#include "tests/wine/controls/Rendering.h"
#include "tests/wine/support/Input.h"
#include "tests/wine/support/Screenshot.h"
#include "tests/wine/support/Wait.h"

namespace {

constexpr auto& kNextText = "Далее ->"_cp1251;

struct Counts {
    int next = 0;
    int cancel = 0;
    int check = 0;
    int radio = 0;
    int panel = 0;
    int ticks = 0;
    int firstShows = 0;
    int destroyed = 0;
};

// A window that holds one control of each kind.
struct ShowcaseWindow {
    Window form;
    ImageList images;
    Panel sunkenPanel;
    Panel navyPanel;
    GradientPanel gradient;
    Label gradientLabel;
    Label label;
    Label greyLabel;
    ReadOnlyText note;
    Memo memo;
    Edit edit;
    Button nextButton;
    Button cancelButton;
    CheckBox check;
    RadioButton acceptRadio;
    RadioButton declineRadio;
    Picture picture;
    Timer timer;
    Counts counts;
    bool allowClose = false;

    ShowcaseWindow() {
        form.Create(nullptr, L"ControlsShowcase", "Showcase", 489, 359, WindowFrame::Dialog);
        form.SetPosition(100, 100);
        images.Create(32, 32);
        images.AddBitmap(MakeBox().Get(), RGB(255, 0, 255));

        sunkenPanel.Create(form, 0, 0, 489, 49, PanelEdge::Sunken);
        sunkenPanel.SetBackground(RgbColor(0xFFFFFF));
        picture.Create(sunkenPanel, 15, 7, 32, 32);
        picture.SetImage(images, 0);
        label.Create(sunkenPanel, 61, 7, kNextText);
        label.SetFont({"Arial", 16, DEFAULT_CHARSET, true});

        gradient.Create(form, 8, 56, 129, 200, true);
        gradient.SetColors(RgbColor(0x000000), RgbColor(0xFFFFFF));
        gradient.onClick = [this] { ++counts.panel; };
        gradientLabel.Create(gradient, 10, 100, "on the gradient");
        gradientLabel.SetTextColor(RgbColor(0x0000FF));

        greyLabel.Create(form, 8, 290, "Company Name ");
        greyLabel.SetEnabled(false);
        note.Create(form, 152, 56, 326, 48,
                    "A read-only text wraps its words onto the next line when they do not fit.");
        memo.Create(form, 152, 110, 200, 60, MemoScrollBars::Both, "line 1\r\nline 2");
        edit.Create(form, 152, 180, 200, "C:\\Program Files\\Brisomel");
        check.Create(form, 152, 210, "Check me");
        acceptRadio.Create(form, 300, 210, "Accept");
        declineRadio.Create(form, 300, 230, "Decline");
        declineRadio.SetChecked(true);
        navyPanel.Create(form, 152, 260, 200, 18, PanelEdge::Sunken);
        navyPanel.GetCanvas().SetBrushColor(RgbColor(0x800000));

        nextButton.Create(form, 400, 326, 81, 24, kNextText);
        cancelButton.Create(form, 8, 326, 81, 24, "Cancel");
        form.SetDefaultButton(nextButton);
        form.SetCancelButton(cancelButton);

        nextButton.onClick = [this] { ++counts.next; };
        cancelButton.onClick = [this] { ++counts.cancel; };
        check.onClick = [this] { ++counts.check; };
        acceptRadio.onClick = [this] { ++counts.radio; };
        form.onFirstShow = [this] { ++counts.firstShows; };
        form.onCloseQuery = [this] { return allowClose; };
        form.onDestroy = [this] { ++counts.destroyed; };
        timer.onTick = [this] {
            timer.Stop();
            ++counts.ticks;
        };
        form.CenterOnScreen();
        form.MakeFixedSize();
    }

    // A 32 x 32 picture: magenta around a green square.
    static UniqueBitmap MakeBox() {
        ScopedDC screen(nullptr);
        UniqueMemDC dc(::CreateCompatibleDC(screen.Get()));
        UniqueBitmap bitmap(::CreateCompatibleBitmap(screen.Get(), 32, 32));
        ScopedSelect select(dc.Get(), bitmap.Get());
        UniqueBrush magenta(::CreateSolidBrush(RGB(255, 0, 255)));
        UniqueBrush green(::CreateSolidBrush(RGB(0, 128, 0)));
        const RECT all{0, 0, 32, 32};
        const RECT inner{8, 8, 24, 24};
        ::FillRect(dc.Get(), &all, magenta.Get());
        ::FillRect(dc.Get(), &inner, green.Get());
        return bitmap;
    }

    void ShowAndWait() {
        form.Show();
        form.BringToFront();
        ASSERT_TRUE(WaitUntil([this] { return ::GetForegroundWindow() == form.Handle(); }))
            << "the window never became the foreground window";
    }
};

class Controls : public testing::Test {
protected:
    // The waits let the messages through the control layer's own loop, so that Enter and
    // Escape reach the role buttons as they do in the programs.
    Controls() { UseMessagePump(ProcessPendingMessages); }

    std::unique_ptr<ShowcaseWindow> w = std::make_unique<ShowcaseWindow>();
};

TEST_F(Controls, TextsSizesAndInitialStates) {
    w->ShowAndWait();
    Screenshot("controls-showcase");
    EXPECT_EQ(w->counts.firstShows, 1);
    EXPECT_EQ(w->label.Text(), kNextText) << "cp1251 bytes read back unchanged";
    EXPECT_EQ(w->form.WideText(), L"Showcase");
    EXPECT_GT(w->label.Width(), 20);
    EXPECT_GT(w->label.Height(), 10);
    EXPECT_EQ(w->edit.Height(), 22);
    EXPECT_EQ(w->edit.Text(), "C:\\Program Files\\Brisomel");
    SIZE client = w->form.ClientSize();
    EXPECT_EQ(client.cx, 489);
    EXPECT_EQ(client.cy, 359);
    EXPECT_TRUE(w->declineRadio.IsChecked());
    EXPECT_FALSE(w->acceptRadio.IsChecked());
    EXPECT_FALSE(w->greyLabel.IsEnabled());
    EXPECT_GT(w->check.Width(), ::GetSystemMetrics(SM_CXMENUCHECK));

    // Centred on the screen, whole window.
    const RECT bounds = w->form.Bounds();
    EXPECT_NEAR((bounds.left + bounds.right) / 2, ::GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    EXPECT_NEAR((bounds.top + bounds.bottom) / 2, ::GetSystemMetrics(SM_CYSCREEN) / 2, 1);

    // The label grows and shrinks with its text.
    const int wide = w->label.Width();
    w->label.SetText("ab");
    EXPECT_LT(w->label.Width(), wide);
}

// A text reads back as cp1251 bytes, and a character the code page lacks as '?'. The system's
// own conversion used to put a look-alike in its place ("a" for "ā"), so a folder typed with
// one read back as another folder.
TEST_F(Controls, TextReadsBackAsCp1251WithQuestionMarksForForeignCharacters) {
    struct Case {
        const char* What;
        const wchar_t* Typed;
        std::string Read;
    } cases[] = {
        {"Russian", L"Далее ->", kNextText},
        {"characters of the code page outside the alphabet", L"€ № «»", "€ № «»"_cp1251},
        {"a with macron", L"C:\\Prāgrams", "C:\\Pr?grams"},
        {"e acute", L"café", "caf?"},
        {"less-or-equal sign", L"a \u2264 b", "a ? b"},
        {"full-width letter", L"\uFF21B", "?B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ::SetWindowTextW(w->edit.Handle(), c.Typed);
        EXPECT_EQ(w->edit.Text(), c.Read);
    }
}

TEST_F(Controls, RealClicksOnCheckBoxRadioButtonsAndPanel) {
    w->ShowAndWait();
    Click(w->check.Handle());
    ASSERT_TRUE(WaitUntil([&] { return w->counts.check == 1; }))
        << "check clicks " << w->counts.check;
    EXPECT_TRUE(w->check.IsChecked());

    Click(w->acceptRadio.Handle());
    ASSERT_TRUE(WaitUntil([&] { return w->acceptRadio.IsChecked(); }));
    EXPECT_FALSE(w->declineRadio.IsChecked()) << "one group: checking one unchecks the other";
    EXPECT_EQ(w->counts.radio, 1);

    // A click on the label on the gradient reaches the gradient panel beneath.
    Click(w->gradientLabel.Handle());
    ASSERT_TRUE(WaitUntil([&] { return w->counts.panel == 1; }))
        << "panel clicks " << w->counts.panel;
    Click(w->nextButton.Handle());
    ASSERT_TRUE(WaitUntil([&] { return w->counts.next == 1; }));
}

TEST_F(Controls, EnterAndEscapePressTheRoleButtonsOnlyWhileVisibleAndEnabled) {
    w->ShowAndWait();
    w->edit.Focus();
    struct Case {
        const char* name;
        const char* key;
        bool nextEnabled;
        bool cancelVisible;
        int expectedNext;
        int expectedCancel;
    } cases[] = {
        {"Enter presses the default button", "Return", true, true, 1, 0},
        {"Escape presses the cancel button", "Escape", true, true, 0, 1},
        {"Enter does nothing while the default button is disabled", "Return", false, true, 0, 0},
        {"Escape does nothing while the cancel button is hidden", "Escape", true, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w->nextButton.SetEnabled(c.nextEnabled);
        w->cancelButton.SetVisible(c.cancelVisible);
        w->counts = {};
        w->edit.SetText("");
        w->edit.Focus();
        // A letter after the key marks its end: keys are handled in the order they come, so
        // once the letter is in the edit box the key has done all it will.
        PressKey(std::string(c.key) + " x");
        ASSERT_TRUE(WaitUntil([&] { return w->edit.Text() == "x"; }))
            << "edit box holds \"" << w->edit.Text() << "\"";
        EXPECT_EQ(w->counts.next, c.expectedNext);
        EXPECT_EQ(w->counts.cancel, c.expectedCancel);
    }
}

TEST_F(Controls, CloseRequestIsAnsweredByTheHandler) {
    w->ShowAndWait();
    w->form.RequestClose();
    PumpPendingMessages();  // the posted close request has been answered
    EXPECT_TRUE(::IsWindow(w->form.Handle())) << "refused: the window stays";
    EXPECT_EQ(w->counts.destroyed, 0);

    w->allowClose = true;
    HWND handle = w->form.Handle();
    w->form.RequestClose();
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(handle); }));
    EXPECT_EQ(w->counts.destroyed, 1);
    EXPECT_EQ(w->form.Handle(), nullptr) << "the object lets go of its window";
}

TEST_F(Controls, FixedSizeWindowKeepsItsSize) {
    w->ShowAndWait();
    const int width = w->form.Width();
    const int height = w->form.Height();
    w->form.SetSize(width + 100, height + 50);
    EXPECT_EQ(w->form.Width(), width);
    EXPECT_EQ(w->form.Height(), height);
}

TEST_F(Controls, TimerTicksThroughTheLoop) {
    w->timer.Start(w->form, 50);
    ASSERT_TRUE(WaitUntil([&] { return w->counts.ticks == 1; }));
    EXPECT_FALSE(w->timer.IsRunning());
}

TEST_F(Controls, GradientLinesRunFromTheFirstColour) {
    w->ShowAndWait();
    struct Case {
        GradientStyle style;
        bool vertical;
    } cases[] = {{GradientStyle::Vertical, true}, {GradientStyle::Horizontal, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vertical ? "vertical" : "horizontal");
        w->gradient.SetStyle(c.style);
        ui::Rendering r(w->gradient.Handle());
        const int n = c.vertical ? r.Height() : r.Width();
        ASSERT_GT(n, 100);
        for (int i : {0, 1, n / 2, n - 1}) {
            const COLORREF expected = GradientStepColor(0x000000, 0xFFFFFF, i, n);
            // Sample away from the label.
            const COLORREF actual = c.vertical ? r.Pixel(2, i) : r.Pixel(i, 2);
            EXPECT_EQ(actual, expected) << "line " << i << " of " << n;
        }
    }
}

TEST_F(Controls, DiamondGradientIsDarkAtTheTopLeftAndLightAtTheBottomRight) {
    w->gradient.SetStyle(GradientStyle::Diamond);
    w->ShowAndWait();
    ui::Rendering r(w->gradient.Handle());
    const int right = r.Width() - 1;
    const int bottom = r.Height() - 1;
    EXPECT_LT(GetRValue(r.Pixel(0, 0)), 8);
    EXPECT_NEAR(GetRValue(r.Pixel(right, 0)), 128, 8) << "mid-grey at the top-right corner";
    EXPECT_NEAR(GetRValue(r.Pixel(0, bottom)), 128, 8) << "mid-grey at the bottom-left corner";
    EXPECT_GT(GetRValue(r.Pixel(right, bottom)), 245);
    Screenshot("controls-diamond");
}

TEST_F(Controls, TransparentKindsShowTheirParentBeneath) {
    w->ShowAndWait();
    // The label on the gradient: its empty corner shows the gradient's colour there.
    ui::Rendering label(w->gradientLabel.Handle());
    ui::Rendering panel(w->gradient.Handle());
    const RECT at = w->gradientLabel.Bounds();
    EXPECT_EQ(label.Pixel(0, label.Height() - 1), panel.Pixel(at.left, at.bottom - 1));

    // The picture: magenta is transparent, the square is drawn.
    ui::Rendering picture(w->picture.Handle());
    EXPECT_EQ(picture.Pixel(1, 1), RGB(255, 255, 255)) << "white header panel beneath";
    EXPECT_EQ(picture.Pixel(16, 16), RGB(0, 128, 0));
}

TEST_F(Controls, DisabledLabelIsGreyed) {
    w->ShowAndWait();
    ui::Rendering r(w->greyLabel.Handle());
    bool shadow = false;
    bool black = false;
    for (int y = 0; y < r.Height(); ++y) {
        for (int x = 0; x < r.Width(); ++x) {
            shadow |= r.Pixel(x, y) == ::GetSysColor(COLOR_BTNSHADOW);
            black |= r.Pixel(x, y) == ::GetSysColor(COLOR_WINDOWTEXT);
        }
    }
    EXPECT_TRUE(shadow) << "text in the shadow colour";
    EXPECT_FALSE(black) << "no text in the ordinary colour";
}

TEST_F(Controls, CanvasBarStaysWhenThePanelRepaints) {
    w->ShowAndWait();
    w->navyPanel.GetCanvas().DrawBar(50, 16);
    ui::Rendering r(w->navyPanel.Handle());
    EXPECT_EQ(r.Pixel(10, 5), RGB(0, 0, 128));
    EXPECT_EQ(r.Pixel(0, 5), RGB(0, 0, 0)) << "a black outline";
    EXPECT_EQ(r.Pixel(100, 5), ::GetSysColor(COLOR_BTNFACE));
    // A wider bar covers the one before, its outline included.
    w->navyPanel.GetCanvas().DrawBar(120, 16);
    ui::Rendering wider(w->navyPanel.Handle());
    EXPECT_EQ(wider.Pixel(49, 5), RGB(0, 0, 128));
    EXPECT_EQ(wider.Pixel(100, 5), RGB(0, 0, 128));
    EXPECT_EQ(wider.Pixel(119, 5), RGB(0, 0, 0));
}

// An installation that undoes itself runs its bar back. On the screen, where the bar is drawn at
// once, a narrower bar used to leave the wider one's outlines behind it, a black band.
TEST_F(Controls, CanvasBarRunsBackOnTheScreen) {
    w->ShowAndWait();
    Canvas& canvas = w->navyPanel.GetCanvas();
    for (int width = 120; width >= 50; --width) canvas.DrawBar(width, 16);
    HWND panel = w->navyPanel.Handle();
    ASSERT_TRUE(WaitUntil([panel] { return !::GetUpdateRect(panel, nullptr, FALSE); }))
        << "the panel is never repainted";
    ScopedDC screen(panel);
    EXPECT_EQ(::GetPixel(screen.Get(), 10, 5), RGB(0, 0, 128));
    EXPECT_EQ(::GetPixel(screen.Get(), 49, 5), RGB(0, 0, 0)) << "the outline";
    EXPECT_EQ(::GetPixel(screen.Get(), 50, 5), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(::GetPixel(screen.Get(), 100, 5), ::GetSysColor(COLOR_BTNFACE));
}

// The progress bar grows once per installed file. Its canvas used to keep a rectangle for each
// step and draw them all at every repaint: a package of 100,000 files held 100,000 of them. Now
// it keeps the one bar, so a repaint costs as much after 100,000 steps as after 10.
TEST_F(Controls, CanvasKeepsOneBarHoweverOftenItGrew) {
    w->ShowAndWait();
    Canvas& canvas = w->navyPanel.GetCanvas();
    const auto grow = [&](int steps) {
        for (int step = 1; step <= steps; ++step) canvas.DrawBar(step * 198 / steps, 16);
    };
    grow(10);
    const UINT afterTen = ui::PaintRecords(w->navyPanel.Handle());
    ASSERT_GT(afterTen, 0u) << "the repaint was not recorded";
    grow(100000);
    EXPECT_EQ(ui::PaintRecords(w->navyPanel.Handle()), afterTen);
    ui::Rendering r(w->navyPanel.Handle());
    EXPECT_EQ(r.Pixel(196, 5), RGB(0, 0, 128)) << "the last bar is drawn";
}

}  // namespace
