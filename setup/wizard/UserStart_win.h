// The starts of UserStart.h on the system: setup's token, the desktop shell reached through the
// desktop's own view, and the starts from setup's own process.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <shldisp.h>

#include <string>

#include "common/Unique.h"
#include "setup/wizard/UserStart.h"

class SystemStarter final : public Starter {
public:
    bool IsSetupElevated() override;
    // Keeps the shell it reaches for OpenThroughShell.
    DesktopShell FindDesktopShell() override;
    // A file that exists is named by its full path: the shell resolves a relative one against
    // its own current folder.
    bool OpenThroughShell(const std::string& file, const std::string& parameters) override;
    // The shell's "open" for Open; CreateProcess, as WinExec would run it, for a command line.
    void StartHere(const StartRequest& request) override;

private:
    // The desktop shell's Shell.Application object, whose calls run in the shell's process.
    ComPtr<IShellDispatch2> shell_;
};

// StartAsSignedInUser with a SystemStarter.
void StartAsSignedInUser(const StartRequest& request);
