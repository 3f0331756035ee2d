// The setup program's composition root: one object that owns every window and the loaded
// package, and connects the windows' events. The windows never reach each other; each event that
// crosses from one window to another is a callback set here where the windows are built.
#pragma once

#include <optional>

#include "setup/controls/Controls_win.h"
#include "setup/engine/InstallerState_win.h"
#include "setup/startup/BackgroundWindow_win.h"
#include "setup/startup/PackageLoadAhead_win.h"
#include "setup/startup/Splash_win.h"
#include "setup/wizard/SetupForm_win.h"

class SetupApp {
public:
    // Builds the application window "Setup", the splash window (its load timer started), and
    // the background window and the wizard, both hidden.
    SetupApp();
    SetupApp(const SetupApp&) = delete;
    SetupApp& operator=(const SetupApp&) = delete;

    // Runs the message loop until the splash window, the main window, has closed; every window
    // goes with it, then the loaded package.
    void Run();

private:
    void BuildApplicationWindow();
    // The first tick of LoadTimer: the package's load (begun with the splash) is taken, the
    // splash gives way to the background (when the script asks for it) and the wizard.
    void RunLoadSequence();
    // Settles the journals of installations that a kill or a power cut interrupted; while one
    // cannot be settled the user may retry or end the setup (exit code 1).
    void SettleInterruptedInstallations();
    // Shows the wizard with the loaded package and brings it to the front.
    void ShowWizard();
    // The one answer to a close request, whichever window received it (asking): the
    // application window, the splash, the background or the wizard. True lets that window
    // close; while the installation runs no window closes, and a Yes lets it stop after its
    // current file and undo what it wrote.
    bool ConfirmClose(const Window& asking);
    // The window that owns the question: the one asked, when the user sees it.
    HWND QuestionOwner(const Window& asking) const;
    // Closes the splash window, which ends the message loop.
    void EndSetup();

    Window applicationWindow_;
    Splash splash_;
    // From the splash's showing to the load timer's tick.
    std::optional<PackageLoadAhead> loadAhead_;
    // The loaded package, from the load to the end of setup. The wizard reads it from its first
    // showing on; the installation discards the package copy when it has finished.
    std::optional<InstallerState> installer_;
    BackgroundWindow background_;
    std::optional<SetupForm> wizard_;
    bool ending_ = false;
    bool asking_ = false;
};
