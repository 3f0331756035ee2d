// Driving real windows under Wine the way a person does: waiting on conditions while the
// messages flow, real clicks and keys through xdotool, screenshots of the display.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "common/Unique.h"
#include "setup/controls/MessageLoop_win.h"

namespace ui {

// Pumps messages through the program's own loop (so Enter and Escape work) until the condition
// holds or the time is up; the time only bounds a hang.
inline bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = 10000) {
    const ULONGLONG end = ::GetTickCount64() + timeoutMs;
    for (;;) {
        ProcessPendingMessages();
        if (condition()) return true;
        if (::GetTickCount64() >= end) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

// Runs a Unix command line to its end. Wine starts Unix programs but cannot wait for them,
// so the shell leaves a marker file when the command is done, and this waits for that.
inline void RunUnix(const std::wstring& commandLine) {
    static int counter = 0;
    const std::wstring marker = L"/tmp/brisomel-ui-" + std::to_wstring(::GetCurrentProcessId()) +
                                L"-" + std::to_wstring(++counter) + L".done";
    std::wstring markerPath = L"Z:" + marker;
    for (wchar_t& c : markerPath) {
        if (c == L'/') c = L'\\';
    }
    std::wstring line = L"/bin/sh -c \"" + commandLine + L"; : > " + marker + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process)) {
        return;
    }
    UniqueHandle processHandle(process.hProcess);
    UniqueHandle threadHandle(process.hThread);
    WaitUntil([&] { return ::GetFileAttributesW(markerPath.c_str()) != INVALID_FILE_ATTRIBUTES; },
              30000);
    ::DeleteFileW(markerPath.c_str());
}

inline void ClickAt(int x, int y) {
    RunUnix(L"/usr/bin/xdotool mousemove " + std::to_wstring(x) + L" " + std::to_wstring(y) +
            L" click 1");
}

inline void MoveMouseTo(int x, int y) {
    RunUnix(L"/usr/bin/xdotool mousemove " + std::to_wstring(x) + L" " + std::to_wstring(y));
}

// Centre of a window on the screen.
inline POINT CenterOf(HWND window) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

inline void Click(HWND window) {
    const POINT centre = CenterOf(window);
    ClickAt(centre.x, centre.y);
}

// xdotool key names: Return, Escape, Tab.
inline void PressKey(const wchar_t* key) {
    RunUnix(std::wstring(L"/usr/bin/xdotool key ") + key);
}

inline std::wstring Environment(const wchar_t* name) {
    wchar_t value[1024] = {};
    const DWORD length = ::GetEnvironmentVariableW(name, value, 1024);
    return length && length < 1024 ? std::wstring(value, length) : std::wstring();
}

// The whole display as $BRISOMEL_BINARY_DIR/screenshots/<name>.png.
inline std::wstring Screenshot(const std::wstring& name) {
    const std::wstring folder = Environment(L"BRISOMEL_BINARY_DIR") + L"/screenshots";
    const std::wstring file = folder + L"/" + name + L".png";
    RunUnix(L"/bin/mkdir -p " + folder + L" && /usr/bin/import -window root " + file);
    return file;
}

// Renders a window's client area into a bitmap through WM_PRINTCLIENT and reads pixels.
class Rendering {
public:
    explicit Rendering(HWND window) {
        RECT client{};
        ::GetClientRect(window, &client);
        width_ = client.right;
        height_ = client.bottom;
        ScopedDC screen(nullptr);
        dc_.Reset(::CreateCompatibleDC(screen.Get()));
        bitmap_.Reset(::CreateCompatibleBitmap(screen.Get(), width_, height_));
        ScopedSelect select(dc_.Get(), bitmap_.Get());
        ::SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_.Get()), PRF_CLIENT);
    }
    // Reads with the bitmap selected; GetPixel needs it there.
    COLORREF Pixel(int x, int y) const {
        ScopedSelect select(dc_.Get(), bitmap_.Get());
        return ::GetPixel(dc_.Get(), x, y);
    }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    int width_ = 0;
    int height_ = 0;
    UniqueMemDC dc_;
    UniqueBitmap bitmap_;
};

}  // namespace ui
