// What "Готово" does: starts the installed program, the readme and the end command, offers a
// restart, then closes the wizard, which ends the program.
#include "format/PackageScript.h"
#include "format/ValueForms.h"
#include "setup/engine/Folders_win.h"
#include "setup/engine/Installation_win.h"
#include "setup/engine/RestartFlags.h"
#include "setup/wizard/LaunchCommand_win.h"
#include "setup/wizard/SetupForm_win.h"

void SetupForm::RunFinishActions() {
    ProcessPendingMessages();
    if (onFinishActions) onFinishActions();
    Form.Hide();

    // The install folder ends with a backslash by now; the program and the readme are named
    // relative to it.
    if (RunCheck.IsVisible() && RunCheck.IsChecked()) {
        OpenWithShell(FolderEdit.Text() + Header(Line::RunCheckProgram));
    }
    if (ReadmeCheck.IsVisible() && ReadmeCheck.IsChecked()) {
        OpenWithShell(FolderEdit.Text() + Header(Line::ReadmeFile));
    }
    if (IsFlagOn(Header(Line::RunAtFinish))) {
        LaunchCommand(ExpandedHeader(Line::FinishProgram), Header(Line::FinishParameters));
    }
    if (IsFlagOn(Header(Line::OfferRestart))) {
        std::wstring caption = L"Установка " + WidenCp1251(Header(Line::ProgramName));
        if (MessageBoxW(Form.Handle(), L"Необходимо перезагрузить компьютер. Зделать это сейчас?",
                        caption.c_str(), MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) == IDYES) {
            RestartWindows(RestartFlags(Script()));
        }
    }
    Form.RequestClose();
}
