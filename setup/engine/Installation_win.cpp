#include "setup/engine/Installation_win.h"

#include <vector>

#include "format/PackageScript.h"
#include "format/ValueForms.h"
#include "setup/engine/BusyTargets_win.h"
#include "setup/engine/InstallContext.h"
#include "setup/engine/PackageCopy_win.h"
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

Result<bool> RunInstallation(PackageScript& script, InstallContext& context,
                             PackageCopy& packageCopy) {
    // The installing page is fully drawn before the work begins.
    context.PumpMessages();
    Pause();
    context.PumpMessages();

    // A target that cannot be replaced would stop the installation halfway, with some files
    // old and some new: it is found, and the user asked, before anything is written.
    if (!MakeTargetsReplaceable(script, context)) return false;
    // The user confirmed closing the wizard: nothing further is written and the wizard ends
    // the program.
    const Result<bool> extracted = ExtractPayloadFiles(script, context, packageCopy);
    if (!extracted || !*extracted) return extracted;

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
    if (IsFlagOn(script.Header(Line::WriteUninstallInfo))) {
        context.SetStatus(kUninstallInfoStatus);
        if (Status written = WriteUninstallInfo(script, context, createdShortcuts); !written) {
            return Fail(written.Error());
        }
        Pause();
    }

    context.SetStatus(kDeleteCopyStatus);
    // Let go of the copy first, so that the deletion takes the name at once rather than
    // leaving it pending on an open handle. A copy that cannot be deleted only costs disk space
    // in the temporary folder.
    packageCopy.File.Reset();
    ::DeleteFileW(packageCopy.Path.c_str());
    context.SetStatus(kDoneStatus);
    Pause();
    context.MoveToFinishPage();
    return true;
}
