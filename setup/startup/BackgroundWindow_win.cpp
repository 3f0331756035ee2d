/*
 * Builds the background window, a borderless form filled by a gradient panel that holds two
 * labels, and later styles it from the header. Build must run first, because
 * ApplyBackgroundSettings works on the controls that Build creates.
 */
#include "setup/startup/BackgroundWindow_win.h"

#include "setup/controls/ErrorReport_win.h"
#include "setup/startup/BackgroundSettings.h"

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

void BackgroundWindow::Build(HWND owner) {
    Form.Create(owner, L"SetupGround", "Ground", 414, 270, WindowFrame::None);
    Form.SetPosition(217, 113);
    ::DeleteMenu(::GetSystemMenu(Form.Handle(), FALSE), SC_CLOSE, MF_BYCOMMAND);

    BackgroundPanel.Create(Form, 0, 0, 414, 270, true);
    // Keeps the panel over the whole client area, so it fills the form once the form is made to
    // cover the screen.
    Form.onResize = [this] {
        const SIZE client = Form.ClientSize();
        BackgroundPanel.SetSize(client.cx, client.cy);
    };
    Label1.Create(BackgroundPanel, 8, 8, "");
    Label2.Create(BackgroundPanel, 8, 0, "");
}

void BackgroundWindow::ApplyBackgroundSettings(const PackageScript& script) {
    const Result<BackgroundSettings> read = ReadBackgroundSettings(script);
    if (!read) ReportSetupError(read.Error());
    const BackgroundSettings& settings = *read;
    BackgroundPanel.SetColors(settings.FirstColor, settings.SecondColor);
    BackgroundPanel.SetStyle(settings.Vertical ? GradientStyle::Vertical
                                               : GradientStyle::Horizontal);
    ApplyLabel(Label1, settings.Label1);
    ApplyLabel(Label2, settings.Label2);
    // Label2's top comes from the form's current height, so this must run after the window has its
    // final size. A hidden label keeps y 0.
    if (settings.Label2.Shown) {
        Label2.SetPosition(8, BottomLabelTop(Form.Height(), settings.Label2.Font.CellHeight));
    }
}
