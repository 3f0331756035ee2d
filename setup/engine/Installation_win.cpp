#include "setup/engine/Installation_win.h"

#include <vector>

#include "format/PackageScript.h"
#include "format/ValueForms.h"
#include "setup/engine/BusyTargets_win.h"
#include "setup/engine/DesignedWaits.h"
#include "setup/engine/InstallContext.h"
#include "setup/engine/InstallFolder.h"
#include "setup/engine/InstallerState_win.h"
#include "setup/engine/PayloadFiles_win.h"
#include "setup/engine/PendingOperations_win.h"
#include "setup/engine/RegistryEntries_win.h"
#include "setup/engine/Shortcuts_win.h"
#include "setup/engine/StatusTexts.h"
#include "setup/engine/Transaction_win.h"
#include "setup/engine/UninstallInfo.h"
#include "setup/engine/UninstallInfo_win.h"

namespace {

void SleepFor(unsigned milliseconds) {
    ::Sleep(milliseconds);
}

PauseFunction pause = SleepFor;

// StatusPauseCount counts these calls: a new one goes there too.
void Pause() {
    pause(kStatusPauseMs);
}

// Every file the installation writes into the install folder, and the uninstaller's own, whose
// pending self-removal a reinstall into its folder must take off.
std::vector<std::string> InstallFolderTargets(const PackageScript& script,
                                              const std::string& folder) {
    std::vector<std::string> targets;
    for (size_t i = 0; i < script.FileEntries(); ++i) {
        targets.push_back(folder + script.Entry(i, FileLine::FileName));
    }
    targets.push_back(folder + std::string(kUninstallIniFileName));
    targets.push_back(folder + std::string(kUninstallerFileName));
    return targets;
}

// Everything the installation writes, each change through the transaction. Finished, or
// StoppedByUser when the user confirmed closing the wizard during the files.
Result<InstallOutcome> WriteEverything(InstallerState& installer, InstallContext& context,
                                       Transaction& transaction) {
    const PackageScript& script = installer.Script;
    const bool writesUninstallInfo = IsFlagOn(script.Header(Line::WriteUninstallInfo));
    // What the install folder held before is known only before anything is written into it.
    const bool folderPreexisting =
        writesUninstallInfo && InstallFolderPreexisting(script, TakeInstallFolder(context));
    if (Status cleared = ClearRestartOperationsOn(
            InstallFolderTargets(script, TakeInstallFolder(context)), transaction);
        !cleared) {
        return Fail(cleared.Error());
    }
    const Result<InstallOutcome> extracted =
        ExtractPayloadFiles(script, context, installer.Copy, transaction);
    if (!extracted || *extracted != InstallOutcome::Finished) return extracted;

    if (IsFlagOn(script.Header(Line::WriteRegistry))) {
        context.SetStatus(kRegistryStatus);
        if (Status written = WriteRegistryEntries(script, context, transaction); !written) {
            return Fail(written.Error());
        }
        Pause();
    }
    std::vector<std::string> createdShortcuts;
    if (IsFlagOn(script.Header(Line::CreateShortcuts))) {
        context.SetStatus(kShortcutsStatus);
        if (Status made = CreateShortcuts(script, context, transaction, createdShortcuts); !made) {
            return Fail(made.Error());
        }
        Pause();
    }
    if (writesUninstallInfo) {
        context.SetStatus(kUninstallInfoStatus);
        if (Status written = WriteUninstallInfo(script, context, transaction, createdShortcuts,
                                                folderPreexisting);
            !written) {
            return Fail(written.Error());
        }
        Pause();
    }
    return InstallOutcome::Finished;
}

}  // namespace

Result<InstallOutcome> RunInstallation(InstallerState& installer, InstallContext& context) {
    // The installing page is fully drawn before the work begins.
    context.PumpMessages();
    Pause();
    context.PumpMessages();

    // A target that cannot be replaced would stop the installation halfway: it is found, and
    // the user asked, before anything is written.
    if (const InstallOutcome ready = MakeTargetsReplaceable(installer.Script, context);
        ready != InstallOutcome::Finished) {
        return ready;
    }
    Transaction transaction;
    if (Status begun = transaction.Begin(); !begun) {
        return Fail(begun.Error());
    }
    // A confirmed close stops the extraction after its current file, a failure stops any step:
    // either way everything written is undone, and the wizard ends the program (after the
    // last-resort report of a failure).
    const Result<InstallOutcome> written = WriteEverything(installer, context, transaction);
    const Status committed =
        written && *written == InstallOutcome::Finished ? transaction.Commit() : Status();
    if (!written || !committed) {
        const std::string& error = written ? committed.Error() : written.Error();
        if (!transaction.Undo(context)) return Fail(error + "\n\n" + kUndoUnfinished);
        return Fail(error + kChangesUndone);
    }
    if (*written != InstallOutcome::Finished) {
        if (!transaction.Undo(context)) return Fail(std::string(kUndoUnfinished));
        return *written;
    }

    context.SetStatus(kDeleteCopyStatus);
    installer.Copy.Discard();
    context.SetStatus(kDoneStatus);
    Pause();
    context.MoveToFinishPage();
    return InstallOutcome::Finished;
}

PauseFunction SetPauseFunction(PauseFunction function) {
    const PauseFunction previous = pause;
    pause = function;
    return previous;
}
