// Drives the real setup program the way a person does: builds a setup file from a script,
// starts it, finds its windows and controls by their place, clicks with the real pointer and
// presses real keys through xdotool, and takes screenshots.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "common/Unique.h"

// Waits until condition holds, polling; false after timeoutMs.
bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs = 10000);

// Unix path of the build or source tree to a Windows path (Z: maps /).
std::wstring FromUnix(const std::string& unixPath);
std::string BinaryDir();  // Unix path
// A fresh empty folder for one test (Windows path, ends without a backslash).
std::wstring FreshFolder(const std::wstring& name);
std::wstring ToWide(const std::string& utf8);
std::string ToUtf8(const std::wstring& text);

// A package script in UTF-8; the setup file gets it in cp1251.
struct TestScript {
    std::vector<std::string> Header;  // 65 lines
    std::vector<std::string> Shortcuts;
    std::string License;  // scrambled into header line 31
    // The header of a small package: no background, no licence, no shortcuts, no files, install
    // folder C:\WizardTest\, program "Часы".
    static TestScript Basic();
    TestScript& Set(int line, std::string value);
    TestScript& AddShortcut(const std::string& place);
};

// The built setup program followed by the package; returns its path.
std::wstring WriteSetupFile(const TestScript& script, const std::wstring& folder);

class SetupRun {
public:
    // Runs in workingFolder, or else in the setup file's folder.
    explicit SetupRun(const std::wstring& setupFile, const std::wstring& workingFolder = {});
    ~SetupRun();

    // The wizard window once it is shown.
    HWND Wizard();
    // A dialog box of the process (message box, chooser) with this caption, or null.
    HWND FindTopLevel(const std::wstring& caption) const;
    HWND WaitTopLevel(const std::wstring& caption, DWORD timeoutMs = 10000) const;
    // Exit code once the process has ended, or STILL_ACTIVE after the timeout.
    DWORD WaitExit(DWORD timeoutMs = 15000);
    DWORD ProcessId() const { return processId_; }

private:
    UniqueHandle process_;
    DWORD processId_ = 0;
    HWND wizard_ = nullptr;
};

// The descendant of top whose top-left corner lies at (x, y) of top's client area and that
// is shown (with all its parents); null if none.
HWND ControlAt(HWND top, int x, int y);
std::wstring TextOf(HWND window);
bool IsShown(HWND window);  // visible with all its parents

// Real input: the pointer moves to the window's centre and clicks; keys by their X names.
void Click(HWND window);
void ClickAt(int screenX, int screenY);
void PressKey(const char* keys);
// The close box at the right end of the window's caption.
void ClickCloseBox(HWND window);
void TypeText(const char* text);
// Clicks into an edit box, empties it and types text (ASCII); true once the box holds it.
bool ReplaceText(HWND edit, const char* text);

// Saves what the screen shows of the window as screens/<name>.png in the test's build folder.
void Screenshot(HWND window, const std::string& name);

// The texts of a message box's static controls, joined.
std::wstring DialogText(HWND dialog);
// Copies a file; false on failure.
bool CopyTo(const std::wstring& from, const std::wstring& to);
