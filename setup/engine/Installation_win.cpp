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
#include "setup/engine/PayloadNames.h"
#include "setup/engine/PendingOperations_win.h"
#include "setup/engine/RegistryEntries_win.h"
#include "setup/engine/Shortcuts_win.h"
#include "setup/engine/StatusTexts.h"
#include "setup/engine/Transaction_win.h"
#include "setup/engine/UninstallInfo.h"
#include "setup/engine/UninstallInfo_win.h"

namespace {

// StatusPauseCount counts these calls: a new one goes there too.
void Pause(InstallContext& context) {
    context.HoldStatus(kStatusPauseMs);
}

// The names below the install folder of every file the installation writes there, and the
// uninstaller's own, whose pending self-removal a reinstall into its folder must take off. Read
// from the script, so that a great many files cost nothing more.
class InstallFolderNames final : public PayloadNames {
public:
    explicit InstallFolderNames(const PackageScript& script) : script_(script) {}
    size_t Count() const override { return script_.FileEntries() + 2; }
    std::string_view Name(size_t i) const override {
        if (i < script_.FileEntries()) return script_.Entry(i, FileLine::FileName);
        return i == script_.FileEntries() ? kUninstallIniFileName : kUninstallerFileName;
    }

private:
    const PackageScript& script_;
};

// Everything the installation writes, each change through the transaction. Finished, or
// StoppedByUser when the user confirmed closing the wizard during the files.
Result<InstallOutcome> WriteEverything(InstallerState& installer, InstallContext& context,
                                       Transaction& transaction) {
    const PackageScript& script = installer.Script;
    const bool writesUninstallInfo = IsFlagOn(script.Header(Line::WriteUninstallInfo));
    // What the install folder held before is known only before anything is written into it.
    const bool folderPreexisting =
        writesUninstallInfo && InstallFolderPreexisting(script, TakeInstallFolder(context));
    if (Status cleared = ClearRestartOperationsOn(TakeInstallFolder(context),
                                                  InstallFolderNames(script), transaction);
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
        Pause(context);
    }
    std::vector<std::string> createdShortcuts;
    if (IsFlagOn(script.Header(Line::CreateShortcuts))) {
        context.SetStatus(kShortcutsStatus);
        if (Status made = CreateShortcuts(script, context, transaction, createdShortcuts); !made) {
            return Fail(made.Error());
        }
        Pause(context);
    }
    if (writesUninstallInfo) {
        context.SetStatus(kUninstallInfoStatus);
        if (Status written = WriteUninstallInfo(script, context, transaction, createdShortcuts,
                                                folderPreexisting);
            !written) {
            return Fail(written.Error());
        }
        Pause(context);
    }
    return InstallOutcome::Finished;
}

}  // namespace

Result<InstallOutcome> RunInstallation(InstallerState& installer, InstallContext& context) {
    // The installing page is fully drawn before the work begins.
    context.PumpMessages();
    Pause(context);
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
    Pause(context);
    context.MoveToFinishPage();
    return InstallOutcome::Finished;
}
