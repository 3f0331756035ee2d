// What the installation steps need from the wizard window. SetupForm implements it with its
// controls (FolderEdit, GroupEdit, the shortcut check boxes, StatusText, ProgressPanel);
// tests pass their own. All texts are cp1251 bytes.
#pragma once

#include <string>

#include "setup/package/format/ScriptLayout.h"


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
    virtual void MoveToFinishPage() = 0;  // the wizard's NextClick
};
