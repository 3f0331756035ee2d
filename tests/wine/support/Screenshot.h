// What the test display shows, as a person sees it whichever process drew it: screenshots kept
// in the build tree for a look, and screen colours read back for checks.
#pragma once

#include <windows.h>

#include <optional>
#include <string_view>
#include <vector>

// Saves the whole display as <build tree>/screenshots/<name>.png; true once the file is there.
bool Screenshot(std::string_view name);
// Only the part of the display the window covers.
bool Screenshot(HWND window, std::string_view name);

// The display's colours in the area as 0x00BBGGRR, row by row; nullopt when they could not be
// read.
std::optional<std::vector<COLORREF>> ScreenPixels(const RECT& area);
