// Drives the real Brisomel.exe the way a person would: starts it as a process, finds its
// window and its controls, reads and writes its settings. The pointer, the screen and the
// waiting come from the Wine test support.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "tests/wine/support/FindWindows.h"
#include "tests/wine/support/Input.h"
#include "tests/wine/support/Paths.h"
#include "tests/wine/support/Process.h"
#include "tests/wine/support/Screenshot.h"
#include "tests/wine/support/Wait.h"

std::wstring ClockExe();

// The clock's settings, under the key the clock uses.
void ClearSettings();
void PutSetting(const wchar_t* name, const wchar_t* value);
std::optional<std::wstring> ReadSetting(const wchar_t* name);

class ClockProcess {
public:
    explicit ClockProcess(const std::wstring& exe = ClockExe());
    ClockProcess(const ClockProcess&) = delete;
    ClockProcess& operator=(const ClockProcess&) = delete;
    ~ClockProcess();

    // Waits until the process shows its window; false when it never does.
    bool WaitForWindow();
    // Waits for the process to end; false on time-out.
    bool WaitForExit(DWORD timeoutMs = kWaitMs);
    DWORD ExitCode() const;
    // Ends the clock the way the system would, without its double-click.
    void Close();

    HWND Window() const { return window_; }
    HWND Pic() const;
    HWND Panel() const;
    HWND PanelControl(const wchar_t* caption) const;
    RECT WindowRect() const;
    // Top of the options panel inside the skin picture, in pixels.
    int PanelTop() const;
    // A point of the skin picture in screen pixels.
    POINT Screen(int x, int y) const;
    bool Topmost() const;

private:
    Process process_;
    HWND window_ = nullptr;
};

// Number of top-level clock windows on the desktop.
int CountClockWindows();
