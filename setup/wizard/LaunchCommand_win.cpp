#include "setup/wizard/LaunchCommand_win.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <string>

#include "common/Unique.h"
#include "setup/WideCp1251_win.h"

namespace {

void ShellOpen(const std::wstring& file, const std::wstring& parameters) {
    // The result is not checked: a missing program or document is not the installer's error.
    ShellExecuteW(nullptr, L"open", file.c_str(), parameters.empty() ? nullptr : parameters.c_str(),
                  nullptr, SW_SHOWNORMAL);
}

}  // namespace

void OpenWithShell(std::string_view path) {
    ShellOpen(WidenCp1251(path), L"");
}

void LaunchCommand(std::string_view command, std::string_view parameters) {
    std::wstring file = WidenCp1251(command);
    if (GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES) {
        ShellOpen(file, WidenCp1251(parameters));
        return;
    }
    // Not a file or folder: a command line, as WinExec would run it (the blank stays even
    // when there are no parameters).
    std::wstring commandLine = file + L" " + WidenCp1251(parameters);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &process)) {
        UniqueHandle processHandle(process.hProcess);
        UniqueHandle threadHandle(process.hThread);
    }
}
