#include "setup/SetupApp_win.h"

#include "format/ValueForms.h"
#include "setup/WideCp1251_win.h"
#include "setup/engine/Transaction_win.h"
#include "setup/startup/LoadPackage_win.h"

SetupApp::SetupApp() {
    BuildApplicationWindow();
    const HWND owner = applicationWindow_.Handle();

    BuildSplash(splash_, owner);
    loadAhead_.emplace();
    splash_.LoadTimer.onTick = [this] { RunLoadSequence(); };
    // The splash closes only when the setup ends: it is the main window.
    splash_.SplashWindow.onCloseQuery = [this] {
        if (ending_) return true;
        ConfirmClose(splash_.SplashWindow);
        return false;
    };

    background_.Build(owner);
    background_.Form.onCloseQuery = [this] { return ConfirmClose(background_.Form); };
    background_.BackgroundPanel.onClick = [this] { ShowWizard(); };

    SetupForm& wizard = wizard_.emplace(owner);
    wizard.Form.onCloseQuery = [this, &wizard] { return ConfirmClose(wizard.Form); };
    wizard.onFinishActions = [this] { background_.Form.Hide(); };
    wizard.onEnd = [this] { EndSetup(); };
}

void SetupApp::Run() {
    RunMessageLoop();
    // The owned windows go with the application window; with no window left to read it, the
    // package goes too (the package copy is closed, its file left where the installation did
    // not finish).
    applicationWindow_.Destroy();
    installer_.reset();
}

// The window that carries the taskbar entry "Setup" and owns every other window; it shows
// nothing itself, and hands the activation on to the window the user works with.
void SetupApp::BuildApplicationWindow() {
    Window& form = applicationWindow_;
    form.Create(nullptr, L"SetupApplication", "Setup", 0, 0, WindowFrame::None);
    // The taskbar and Alt+Tab show this window's icon for the whole program.
    form.SetIcon(L"MAINICON");
    form.CenterOnScreen();
    // The taskbar's "Close window" and the task manager's "End task" arrive here. The window
    // owns all others, so it stays until the message loop has ended (Run).
    form.onCloseQuery = [this, &form] {
        ConfirmClose(form);
        return false;
    };
    form.onActivate = [&form] {
        HWND popup = ::GetLastActivePopup(form.Handle());
        if (popup != form.Handle() && ::IsWindowVisible(popup)) ::SetActiveWindow(popup);
    };
    ::ShowWindow(form.Handle(), SW_SHOWNOACTIVATE);
}

void SetupApp::RunLoadSequence() {
    splash_.LoadTimer.Stop();
    PackageScript script;
    Result<PackageCopy> loaded = loadAhead_->Finish(script);
    loadAhead_.reset();
    if (!loaded) {
        // Every failure of the load is the one damaged-package message. The end is not a
        // success: the exit code says so.
        ::MessageBoxW(nullptr, L"Данные повреждены или отсутствуют!", L"Ошибка",
                      MB_OK | MB_ICONERROR);
        ::ExitProcess(kDamagedPackageExitCode);
    }
    installer_.emplace(std::move(script), std::move(*loaded));
    SettleInterruptedInstallations();
    splash_.SplashWindow.Hide();
    if (IsFlagOn(installer_->Script.Header(Line::ShowBackground))) {
        background_.Form.Maximize();
        background_.ApplyBackgroundSettings(installer_->Script);
        background_.Form.Show();
        background_.Form.BringToFront();
    }
    ShowWizard();
}

void SetupApp::SettleInterruptedInstallations() {
    // An installation that was killed or lost its power is undone before anything else, so the
    // user's choice starts from the machine as it was.
    for (;;) {
        const Status settled = RecoverInterruptedInstallations();
        if (settled) return;
        const std::wstring text =
            L"Программа установки не может отменить изменения прерванной "
            L"установки:\r\n\r\n" +
            WidenCp1251(settled.Error()) +
            L"\r\n\r\nЗакройте программы, которые могут использовать "
            L"этот файл, и нажмите «Повторить».";
        if (::MessageBoxW(splash_.SplashWindow.Handle(), text.c_str(), L"Setup",
                          MB_RETRYCANCEL | MB_ICONWARNING) != IDRETRY) {
            // Going on would let the next setup run undo this one's files.
            ::ExitProcess(1);
        }
    }
}

void SetupApp::ShowWizard() {
    wizard_->Show(*installer_);
    wizard_->Form.BringToFront();
}

bool SetupApp::ConfirmClose(const Window& asking) {
    SetupForm& wizard = *wizard_;
    // Once the end is on its way, while the question is open, or while the installation undoes
    // what it wrote, another close request (from a second window, or a second click) changes
    // nothing.
    if (ending_ || asking_ || wizard.CloseConfirmed() || wizard.IsUndoing()) return false;
    if (!wizard.IsOnFinish()) {
        asking_ = true;
        const int answer = ::MessageBoxW(
            QuestionOwner(asking),
            L"Инсталляция не завершена. Если Вы выйдете, программа не будет\r\nинсталлирована."
            L"\r\n\r\nВы можете завершить инсталяцию позже.\r\n\r\nВыйти?",
            L"Прервать инсталяцию", MB_YESNO | MB_ICONINFORMATION);
        asking_ = false;
        if (answer != IDYES || ending_) return false;
        if (wizard.IsInstalling()) {
            // The installation stops after its current file and undoes what it wrote on the
            // wizard's page; the controls it uses must stay until it has returned, and the
            // wizard ends the setup then.
            wizard.AbandonInstallation();
            background_.Form.Hide();
            return false;
        }
    }
    EndSetup();
    return true;
}

HWND SetupApp::QuestionOwner(const Window& asking) const {
    // The window the user sees: the hidden splash and the application window, which shows
    // nothing, hand the question to the wizard or, before it appears, to the splash.
    if (asking.IsVisible() && &asking != &applicationWindow_) return asking.Handle();
    if (wizard_->Form.IsVisible()) return wizard_->Form.Handle();
    if (splash_.SplashWindow.IsVisible()) return splash_.SplashWindow.Handle();
    return applicationWindow_.Handle();
}

void SetupApp::EndSetup() {
    ending_ = true;
    splash_.SplashWindow.RequestClose();
}
