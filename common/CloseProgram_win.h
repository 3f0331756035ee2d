// Closing an installed program that runs, before the uninstaller removes its files or setup
// replaces them.
#pragma once

#include <string>

// Some process other than this one runs from a file named exeName (any folder, any case).
bool IsProgramRunning(const std::wstring& exeName);
// Asks every running process whose file is named exeName (any folder, any case) to close,
// by WM_CLOSE to its top-level windows, and waits up to waitMilliseconds for them to end.
// True when none of them runs any more.
bool CloseProgram(const std::wstring& exeName, unsigned long waitMilliseconds);
