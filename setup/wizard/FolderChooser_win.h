// The system's folder chooser for BrowseButton.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

// The chosen folder, or nothing when the user cancelled. initial (may be empty or not exist)
// is where the chooser opens.
std::optional<std::wstring> ChooseFolder(HWND owner, const std::wstring& initial);
