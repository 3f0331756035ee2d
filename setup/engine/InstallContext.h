// What the installation steps need from the wizard window. SetupForm implements it with its
// controls (FolderEdit, GroupEdit, the shortcut check boxes, StatusText, ProgressPanel);
// tests pass their own. All texts are cp1251 bytes.
#pragma once

#include <string>

#include "format/ScriptLayout.h"

// What the user wants done about a target that cannot be replaced.
enum class BusyTargetAnswer { Retry, CloseProgram, Cancel };

class InstallContext {
public:
    virtual ~InstallContext() = default;

    virtual std::string InstallFolder() = 0;  // FolderEdit's text
    virtual void SetInstallFolder(const std::string& folder) = 0;
    virtual std::string ProgramGroup() = 0;  // GroupEdit's text
    virtual bool IsPlaceTicked(ShortcutPlace place) = 0;

    virtual void SetStatus(const std::string& text) = 0;  // StatusText
    virtual void DrawProgress(int width) = 0;             // bar from (0,0) to (width,16)
    virtual void PumpMessages() = 0;                      // lets pending window messages through
    // The user confirmed "Выйти?" while the installation ran: stop after the current file.
    virtual bool CloseConfirmed() = 0;
    // Before anything is written, target (a full path) exists and cannot be replaced. When
    // runningProgram is not empty, that program runs and may be what holds it: the answer may
    // then be CloseProgram. Cancel ends the installation with nothing written.
    virtual BusyTargetAnswer AskAboutBusyTarget(const std::string& target,
                                                const std::string& runningProgram) = 0;
    virtual void MoveToFinishPage() = 0;  // the wizard's NextClick
    // The installation undoes what it wrote (a confirmed close or a failure): the page shows it,
    // and from now on a close request changes nothing.
    virtual void UndoStarted() = 0;
};
