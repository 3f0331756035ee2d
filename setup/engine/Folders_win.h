// The well-known folders, read anew at every call, and ExpandPathMacro over the real ones.
// Texts are cp1251 (a character the code page lacks becomes '?').
#pragma once

#include <string>
#include <string_view>

std::string GetQuickLaunchFolder();
std::string GetStartMenuFolder();
std::string GetDesktopFolder();
std::string GetProgramsFolder();
std::string GetProgramFilesFolder();
std::string GetSystemFolder();
std::string GetWindowsFolder();

std::string ExpandPathMacro(std::string_view text, std::string_view installFolder);
