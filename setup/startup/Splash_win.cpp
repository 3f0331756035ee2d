#include "setup/startup/Splash_win.h"

#include "setup/controls/ErrorReport_win.h"
#include "setup/engine/DesignedWaits.h"
#include "setup/startup/SplashText.h"

void BuildSplash(Splash& s, HWND owner) {
    // The size of an ordinary captioned, resizable window with a 280 x 59 client area; the
    // frame is then left off, so all of it is client area.
    RECT outer{0, 0, 280, 59};
    ::AdjustWindowRectEx(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    s.SplashWindow.Create(owner, L"SetupSplash", "SetupProgram", width, height, WindowFrame::None);
    s.SplashWindow.SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    // The splash is the main window: its end is the program's.
    s.SplashWindow.onDestroy = [] { ::PostQuitMessage(0); };
    s.LoadTimer.Start(s.SplashWindow, kLoadTimerMs);

    s.SplashPanel.Create(s.SplashWindow, 0, 0, width, height, true);
    s.SplashPanel.SetColors(RgbColor(0x000000), RgbColor(0xFFFFFF));
    s.SplashPanel.SetStyle(GradientStyle::Vertical);
    s.SplashLabel.Create(s.SplashPanel, 30, 30, kSplashText);
    FontSpec font;
    font.Face = "verdana";
    font.Height = 13;
    s.SplashLabel.SetFont(font);
    s.SplashLabel.SetTextColor(RgbColor(0xFFFFFF));

    s.SplashWindow.CenterOnScreen();
    s.SplashWindow.MakeFixedSize();
    UniqueRgn ellipse(::CreateEllipticRgn(4, 4, 284, 80));
    if (!ellipse || !::SetWindowRgn(s.SplashWindow.Handle(), ellipse.Get(), TRUE)) {
        ReportSetupError("Cannot set the splash window's region");
    }
    ellipse.Release();  // the window owns its region now
    // Nothing on the splash takes input, so it need not be active. A window that was never
    // activated is also hidden at once under Wine, which otherwise waits up to two seconds
    // for a window manager to confirm the hide before the wizard can appear.
    s.SplashWindow.ShowInactive();
}
