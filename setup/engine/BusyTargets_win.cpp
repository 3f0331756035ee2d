#include "setup/engine/BusyTargets_win.h"

#include <windows.h>

#include "common/CloseProgram_win.h"
#include "common/Unique.h"
#include "format/PackageScript.h"
#include "setup/WideCp1251_win.h"
#include "setup/engine/BusyTargets.h"
#include "setup/engine/FileSystem_win.h"
#include "setup/engine/InstallContext.h"
#include "setup/engine/InstallFolder.h"

namespace {

// How long a program asked to close gets before the targets are checked again.
constexpr unsigned long kCloseWaitMilliseconds = 5000;

// Opening for writing, shared with no one, fails exactly where extraction's CREATE_ALWAYS would:
// a read-only file, a folder, a file another handle holds, a mapped program image. The file
// itself is left as it was.
bool CanBeReplaced(const std::wstring& path) {
    UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    return static_cast<bool>(file);
}

}  // namespace

std::optional<std::string> FindBusyTarget(const PackageScript& script, const std::string& folder) {
    FileFinder finder;
    for (size_t entry = 0; entry < script.FileEntries(); ++entry) {
        std::string target = folder;
        target += script.Entry(entry, FileLine::FileName);
        const std::wstring wide = WidenCp1251(target);
        if (finder.Attributes(wide) == INVALID_FILE_ATTRIBUTES) continue;
        if (!CanBeReplaced(wide)) return target;
    }
    return std::nullopt;
}

InstallOutcome MakeTargetsReplaceable(const PackageScript& script, InstallContext& context) {
    const std::string folder = TakeInstallFolder(context);
    const std::string program = ProgramToClose(script);
    while (!context.CloseConfirmed()) {
        const std::optional<std::string> busy = FindBusyTarget(script, folder);
        if (!busy) return InstallOutcome::Finished;
        const bool running = !program.empty() && IsProgramRunning(WidenCp1251(program));
        switch (context.AskAboutBusyTarget(*busy, running ? program : std::string())) {
            case BusyTargetAnswer::Retry:
                break;
            case BusyTargetAnswer::CloseProgram:
                // Whether it closed in time shows in the next check.
                CloseProgram(WidenCp1251(program), kCloseWaitMilliseconds);
                break;
            case BusyTargetAnswer::Cancel:
                return InstallOutcome::CancelledAtBusyTarget;
        }
    }
    return InstallOutcome::StoppedByUser;
}
