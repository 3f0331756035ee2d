#include "setup/wizard/LaunchCommand_win.h"

#include <windows.h>

#include <string>

#include "setup/WideCp1251_win.h"
#include "setup/wizard/UserStart_win.h"

void OpenWithShell(std::string_view path) {
    StartAsSignedInUser({StartRequest::Kind::Open, std::string(path), {}});
}

void LaunchCommand(std::string_view command, std::string_view parameters) {
    if (::GetFileAttributesW(WidenCp1251(command).c_str()) != INVALID_FILE_ATTRIBUTES) {
        StartAsSignedInUser(
            {StartRequest::Kind::Open, std::string(command), std::string(parameters)});
        return;
    }
    // Not a file or folder: a command line, as WinExec would run it (the blank stays even
    // when there are no parameters).
    StartAsSignedInUser({StartRequest::Kind::CommandLine,
                         std::string(command) + " " + std::string(parameters),
                         {}});
}
