/*
 * Builds the one background window, made of a gradient panel with two labels, styles it from the
 * script header and answers its close requests. BuildBackground must run first.
 * ApplyBackgroundSettings comes once the form has its final size, because the second label's top
 * is worked out from the form height. A click on the panel brings the wizard forward.
 */
#include "setup/package/BackgroundWindow_win.h"

#include "setup/SetupApp_win.h"
#include "setup/package/InstallerState_win.h"

namespace {

void ApplyLabel(Label& label, const BackgroundLabelSettings& settings) {
    if (!settings.Shown) {
        label.Hide();
        return;
    }
    label.SetText(settings.Text);
    label.SetFont(FontSpecOf(settings.Font));
    label.SetTextColor(settings.Font.Color);
    label.Show();
}

}  // namespace

BackgroundWindow& Background() {
    // A function-local static gives one window for the whole process, made on the first call.
    static BackgroundWindow window;
    return window;
}

void BuildBackground(HWND owner) {
    BackgroundWindow& w = Background();
    // Size and position are only a start; when the background is shown, the load sequence
    // maximizes the form.
    w.Form.Create(owner, L"SetupGround", "Ground", 414, 270, WindowFrame::None);
    w.Form.SetPosition(217, 113);
    // Not closed from its system menu; a close request that comes anyway is asked about.
    ::DeleteMenu(::GetSystemMenu(w.Form.Handle(), FALSE), SC_CLOSE, MF_BYCOMMAND);
    w.Form.onCloseQuery = BackgroundCloseQuery;

    w.BackgroundPanel.Create(w.Form, 0, 0, 414, 270, true);
    // Keeps the panel filling the client area whenever the form changes size, for example after it
    // is maximized.
    w.Form.onResize = [&w] {
        const SIZE client = w.Form.ClientSize();
        w.BackgroundPanel.SetSize(client.cx, client.cy);
    };
    w.BackgroundPanel.onClick = [] {
        ShowWizard();
        ::SetForegroundWindow(WizardWindow());
    };
    w.Label1.Create(w.BackgroundPanel, 8, 8, "");
    // The top of 0 is a placeholder; ApplyBackgroundSettings moves the label near the bottom.
    w.Label2.Create(w.BackgroundPanel, 8, 0, "");
}

void ApplyBackgroundSettings() {
    BackgroundWindow& w = Background();
    const BackgroundSettings settings = ReadBackgroundSettings(Script());
    w.BackgroundPanel.SetColors(settings.FirstColor, settings.SecondColor);
    w.BackgroundPanel.SetStyle(settings.Vertical ? GradientStyle::Vertical
                                                 : GradientStyle::Horizontal);
    ApplyLabel(w.Label1, settings.Label1);
    ApplyLabel(w.Label2, settings.Label2);
    if (settings.Label2.Shown) {
        w.Label2.SetPosition(8, BottomLabelTop(w.Form.Height(), settings.Label2.Font.CellHeight));
    }
}

bool BackgroundCloseQuery() {
    if (!WizardIsOnFinish()) {
        const int answer = ::MessageBoxW(
            Background().Form.Handle(),
            L"Инсталляция не завершена. Если Вы выйдете, программа не будет\r\nинсталлирована."
            L"\r\n\r\nВы можете завершить инсталяцию позже.\r\n\r\nВыйти?",
            L"Прервать инсталяцию", MB_YESNO | MB_ICONINFORMATION);
        // Answering No keeps the window and the setup running.
        if (answer != IDYES) return false;
    }
    EndSetup();
    return true;
}
