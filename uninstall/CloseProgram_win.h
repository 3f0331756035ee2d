// Closing the installed program before its files are removed.
#pragma once

#include <string>

// Asks every running process whose file is named exeName (any folder, any case) to close,
// by WM_CLOSE to its top-level windows, and waits up to waitMilliseconds for them to end.
// True when none of them runs any more.
bool CloseProgram(const std::wstring& exeName, unsigned long waitMilliseconds);
