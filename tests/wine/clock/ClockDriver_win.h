// Drives the real Brisomel.exe the way a person would: starts it as a process, finds its
// window, moves the X pointer with xdotool, reads the registry and the screen.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/Unique.h"

// Unix paths from the test environment, as Windows paths on drive Z:.
std::wstring BinaryDir();
std::wstring ClockExe();

// Pumps this thread's messages while waiting, up to `timeoutMs`, for `condition`.
bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs = 10000);

// Runs a Unix program (xdotool, import) with a command line and waits for it to end.
void RunUnix(const std::wstring& commandLine);
void Xdotool(const std::wstring& arguments);

// The clock's settings, under the key the clock uses.
void ClearSettings();
void PutSetting(const wchar_t* name, const wchar_t* value);
std::optional<std::wstring> ReadSetting(const wchar_t* name);

// Screen colours of a rectangle as 0x00BBGGRR, read back through an X screenshot.
std::optional<std::vector<COLORREF>> ScreenPixels(const RECT& area);
// A screenshot of the whole X screen, kept as test output.
void SaveScreenshot(const std::wstring& unixPath);

class ClockProcess {
public:
    explicit ClockProcess(const std::wstring& exe = ClockExe());
    ClockProcess(const ClockProcess&) = delete;
    ClockProcess& operator=(const ClockProcess&) = delete;
    ~ClockProcess();

    // Waits until the process shows its window; false when it never does.
    bool WaitForWindow();
    // Waits for the process to end; false on time-out.
    bool WaitForExit(DWORD timeoutMs = 10000);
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
    UniqueHandle process_;
    DWORD processId_ = 0;
    HWND window_ = nullptr;
};

// Number of top-level clock windows on the desktop.
int CountClockWindows();
