#include "setup/SetupApp_win.h"

#include "setup/startup/LoadPackage_win.h"
#include "setup/startup/Splash_win.h"
#include "format/ValueForms.h"

SetupApp::SetupApp() {
    BuildApplicationWindow();
    const HWND owner = applicationWindow_.Handle();

    BuildSplash(installer_, owner);
    installer_.LoadTimer.onTick = [this] { RunLoadSequence(); };
    // The splash closes only when the setup ends: it is the main window, and destroying it
    // releases the script.
    installer_.SplashWindow.onCloseQuery = [this] {
        if (ending_) return true;
        ConfirmClose(installer_.SplashWindow);
        return false;
    };

    background_.Build(owner);
    background_.Form.onCloseQuery = [this] { return ConfirmClose(background_.Form); };
    background_.BackgroundPanel.onClick = [this] { ShowWizard(); };

    SetupForm& wizard = wizard_.emplace(owner, installer_.Lists, installer_.Copy);
    wizard.Form.onCloseQuery = [this, &wizard] { return ConfirmClose(wizard.Form); };
    wizard.onFinishActions = [this] { background_.Form.Hide(); };
    wizard.onEnd = [this] { EndSetup(); };
}

void SetupApp::Run() {
    RunMessageLoop();
    // The owned windows go with the application window.
    applicationWindow_.Destroy();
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
    installer_.LoadTimer.Stop();
    Result<PackageCopy> loaded = LoadPackage(installer_.Lists);
    if (!loaded) {
        // Every failure of the load is the one damaged-package message. The end is not a
        // success: the exit code says so.
        ::MessageBoxW(nullptr, L"Данные повреждены или отсутствуют!", L"Ошибка",
                      MB_OK | MB_ICONERROR);
        ::ExitProcess(kDamagedPackageExitCode);
    }
    installer_.Copy = std::move(*loaded);
    installer_.SplashWindow.Hide();
    if (IsFlagOn(installer_.Lists.Header(Line::ShowBackground))) {
        background_.Form.Maximize();
        background_.ApplyBackgroundSettings(installer_.Lists);
        background_.Form.Show();
        background_.Form.BringToFront();
    }
    ShowWizard();
}

void SetupApp::ShowWizard() {
    wizard_->Form.Show();
    wizard_->Form.BringToFront();
}

bool SetupApp::ConfirmClose(const Window& asking) {
    SetupForm& wizard = *wizard_;
    // Once the end is on its way, or while the question is open, another close request (from a
    // second window, or a second click) changes nothing.
    if (ending_ || asking_ || wizard.IsAbandoned()) return false;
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
            // The installation stops after its current file; the controls it uses must stay
            // until it has returned, so the windows are only hidden now and the wizard ends the
            // setup then.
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
    if (installer_.SplashWindow.IsVisible()) return installer_.SplashWindow.Handle();
    return applicationWindow_.Handle();
}

void SetupApp::EndSetup() {
    ending_ = true;
    installer_.SplashWindow.RequestClose();
}
