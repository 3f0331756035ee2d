// Starting what the script names: an existing file or folder through the shell's "open",
// anything else as a command line, each as the signed-in user (UserStart.h). Nothing started is
// waited for, and failures go unnoticed.
#pragma once

#include <string_view>

// command (already macro-expanded) and parameters are cp1251.
void LaunchCommand(std::string_view command, std::string_view parameters);
// The shell's "open" on a file or folder, without parameters.
void OpenWithShell(std::string_view path);
