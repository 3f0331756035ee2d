// What "Готово" does: starts the installed program, the readme and the end command, offers a
// restart, then closes the wizard, which ends the program.
#include "setup/SetupApp_win.h"
#include "setup/engine/Folders_win.h"
#include "setup/engine/Installation_win.h"
#include "setup/package/format/PackageScript.h"
#include "setup/package/format/ValueForms.h"
#include "setup/wizard/LaunchCommand_win.h"
#include "setup/wizard/SetupForm_win.h"

void SetupForm::RunFinishActions() {
    ProcessPendingMessages();
    HideBackground();
    Form.Hide();

    const PackageScript& script = Script();
    // The install folder ends with a backslash by now; lines 47 and 52 are relative to it.
    if (RunCheck.IsVisible() && RunCheck.IsChecked()) {
        OpenWithShell(FolderEdit.Text() + script.Header(47));
    }
    if (ReadmeCheck.IsVisible() && ReadmeCheck.IsChecked()) {
        OpenWithShell(FolderEdit.Text() + script.Header(52));
    }
    if (IsFlagOn(script.Header(43))) {
        LaunchCommand(ExpandPathMacro(script.Header(44), FolderEdit.Text()), script.Header(45));
    }
    if (IsFlagOn(script.Header(63))) {
        std::wstring caption = L"Установка " + WidenCp1251(script.Header(28));
        if (MessageBoxW(Form.Handle(), L"Необходимо перезагрузить компьютер. Зделать это сейчас?",
                        caption.c_str(), MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) == IDYES) {
            // Header line 64 on asks for an ordinary restart, otherwise a forced one.
            RestartWindows(IsFlagOn(script.Header(64)) ? EWX_REBOOT : EWX_REBOOT | EWX_FORCE);
        }
    }
    Form.RequestClose();
}
