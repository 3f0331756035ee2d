// The well-known folders, read anew at every call, and ExpandPathMacro over the real ones.
// Texts are cp1251 (a character the code page lacks becomes '?'). A missing folder is the empty
// text; a registry value that is no string fails with "Invalid data type for '<name>'".
#pragma once

#include <string>
#include <string_view>

#include "common/Result.h"

Result<std::string> GetQuickLaunchFolder();
Result<std::string> GetStartMenuFolder();
Result<std::string> GetDesktopFolder();
Result<std::string> GetProgramsFolder();
Result<std::string> GetProgramFilesFolder();
Result<std::string> GetSystemFolder();
Result<std::string> GetWindowsFolder();

Result<std::string> ExpandPathMacro(std::string_view text, std::string_view installFolder);
