#include "setup/engine/Installation_win.h"

#include <vector>

#include "format/PackageScript.h"
#include "format/ValueForms.h"
#include "setup/engine/BusyTargets_win.h"
#include "setup/engine/InstallContext.h"
#include "setup/engine/InstallFolder.h"
#include "setup/engine/InstallerState_win.h"
#include "setup/engine/PayloadFiles_win.h"
#include "setup/engine/RegistryEntries_win.h"
#include "setup/engine/Shortcuts_win.h"
#include "setup/engine/StatusTexts.h"
#include "setup/engine/UninstallInfo_win.h"

namespace {

// Long enough for each status text to be read; the window does not react meanwhile.
constexpr DWORD kPauseMs = 150;

void Pause() {
    ::Sleep(kPauseMs);
}

}  // namespace

Result<InstallOutcome> RunInstallation(InstallerState& installer, InstallContext& context) {
    const PackageScript& script = installer.Script;
    // The installing page is fully drawn before the work begins.
    context.PumpMessages();
    Pause();
    context.PumpMessages();

    // A target that cannot be replaced would stop the installation halfway, with some files
    // old and some new: it is found, and the user asked, before anything is written.
    if (const InstallOutcome ready = MakeTargetsReplaceable(script, context);
        ready != InstallOutcome::Finished) {
        return ready;
    }
    const bool writesUninstallInfo = IsFlagOn(script.Header(Line::WriteUninstallInfo));
    // What the install folder held before is known only before anything is written into it.
    const bool folderPreexisting =
        writesUninstallInfo && InstallFolderPreexisting(script, TakeInstallFolder(context));
    // A confirmed close of the wizard stops the extraction: nothing further is written and the
    // wizard ends the program.
    const Result<InstallOutcome> extracted = ExtractPayloadFiles(script, context, installer.Copy);
    if (!extracted) return Fail(extracted.Error());
    if (*extracted != InstallOutcome::Finished) return *extracted;

    if (IsFlagOn(script.Header(Line::WriteRegistry))) {
        context.SetStatus(kRegistryStatus);
        if (Status written = WriteRegistryEntries(script, context); !written) {
            return Fail(written.Error());
        }
        Pause();
    }
    std::vector<std::string> createdShortcuts;
    if (IsFlagOn(script.Header(Line::CreateShortcuts))) {
        context.SetStatus(kShortcutsStatus);
        if (Status made = CreateShortcuts(script, context, createdShortcuts); !made) {
            return Fail(made.Error());
        }
        Pause();
    }
    if (writesUninstallInfo) {
        context.SetStatus(kUninstallInfoStatus);
        if (Status written =
                WriteUninstallInfo(script, context, createdShortcuts, folderPreexisting);
            !written) {
            return Fail(written.Error());
        }
        Pause();
    }

    context.SetStatus(kDeleteCopyStatus);
    installer.Copy.Discard();
    context.SetStatus(kDoneStatus);
    Pause();
    context.MoveToFinishPage();
    return InstallOutcome::Finished;
}
