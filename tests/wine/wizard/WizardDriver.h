// Drives the real setup program the way a person does: builds a setup file from a script,
// starts it, finds its windows by class and caption and the wizard's controls by their IDs; the
// pointer, the keys and the screenshots come from the Wine test support.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "setup/WideCp1251_win.h"
#include "setup/wizard/WizardControlIds.h"
#include "tests/support/Cp1251Text.h"
#include "tests/support/ScriptBuilder.h"
#include "tests/wine/support/FindWindows.h"
#include "tests/wine/support/Input.h"
#include "tests/wine/support/Paths.h"
#include "tests/wine/support/Process.h"
#include "tests/wine/support/Screenshot.h"
#include "tests/wine/support/Utf8.h"
#include "tests/wine/support/Wait.h"

// A fresh empty folder for one test (Windows path, ends without a backslash).
std::wstring FreshFolder(const std::wstring& name);

// The header of a small package: no background, no licence, no shortcuts, no files, install
// folder C:\WizardTest\, program "Часы".
ScriptBuilder BasicScript();
// Adds the shortcut "Часы" to Clock.exe in a place named in UTF-8.
ScriptBuilder& AddClockShortcut(ScriptBuilder& script, const char* place);

// The built setup program (program, a path in the build tree) followed by the package, as
// setup.exe in folder; returns its path.
std::wstring WriteSetupFile(const ScriptBuilder& script, const std::wstring& folder,
                            const std::wstring& program = L"setup/setup.exe");
// The wizard tests' build of setup: planted faults and a recorded restart (its CMakeLists.txt).
constexpr wchar_t kSetupWithSeams[] = L"tests/wine/wizard/setup_test_seams.exe";

class SetupRun {
public:
    // Runs in workingFolder, or else in the setup file's folder.
    explicit SetupRun(const std::wstring& setupFile, const std::wstring& workingFolder = {});

    // The wizard window once it is shown.
    HWND Wizard();
    // A dialog box of the process (message box, chooser) with this caption, or null.
    HWND FindTopLevel(const std::wstring& caption) const;
    HWND WaitTopLevel(const std::wstring& caption, DWORD timeoutMs = kWaitMs) const;
    // The exit code once the process has ended; nullopt after the timeout.
    std::optional<DWORD> WaitExit(DWORD timeoutMs = 15000) { return process_.WaitExit(timeoutMs); }
    DWORD ProcessId() const { return process_.Id(); }

private:
    Process process_;
    HWND wizard_ = nullptr;
};

// The wizard's control with this ID, shown or not; null if none.
HWND WizardControl(HWND wizard, WizardControlId id);

// Copies a file; false on failure.
bool CopyTo(const std::wstring& from, const std::wstring& to);
