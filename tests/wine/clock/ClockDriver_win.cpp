#include "tests/wine/clock/ClockDriver_win.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "clock/Settings_win.h"

namespace {

std::wstring EnvironmentPath(const wchar_t* name) {
    wchar_t value[MAX_PATH] = L"";
    GetEnvironmentVariableW(name, value, MAX_PATH);
    return value;
}

std::wstring WindowsPath(std::wstring unixPath) {
    for (auto& c : unixPath) c = c == L'/' ? L'\\' : c;
    return L"Z:" + unixPath;
}

struct FindState {
    DWORD processId;
    HWND found;
    int count;
};

BOOL CALLBACK FindClock(HWND window, LPARAM lParam) {
    auto* state = reinterpret_cast<FindState*>(lParam);
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    if (std::wstring(name) != L"BrisomelClock") return TRUE;
    ++state->count;
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == state->processId && IsWindowVisible(window)) state->found = window;
    return TRUE;
}

}  // namespace

std::wstring BinaryDir() {
    return EnvironmentPath(L"BRISOMEL_BINARY_DIR");
}
std::wstring ClockExe() {
    return WindowsPath(BinaryDir() + L"/clock/Brisomel.exe");
}

bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        if (condition()) return true;
        if (GetTickCount64() >= deadline) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

void RunUnix(const std::wstring& commandLine) {
    // Wine gives no handle for a Unix process, so the shell leaves a mark when it is done.
    static int calls = 0;
    const std::wstring marker = BinaryDir() + L"/tests/wine/clock/unix-" +
                                std::to_wstring(GetCurrentProcessId()) + L"-" +
                                std::to_wstring(++calls) + L".done";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    std::wstring line = L"/bin/sh -c \"" + commandLine + L"; echo > '" + marker + L"'\"";
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
        ADD_FAILURE() << "cannot run " << std::string(commandLine.begin(), commandLine.end());
        return;
    }
    UniqueHandle process(info.hProcess), thread(info.hThread);
    const std::wstring done = WindowsPath(marker);
    EXPECT_TRUE(
        WaitFor([&] { return GetFileAttributesW(done.c_str()) != INVALID_FILE_ATTRIBUTES; }, 20000))
        << "no end of " << std::string(commandLine.begin(), commandLine.end());
    DeleteFileW(done.c_str());
}

void Xdotool(const std::wstring& arguments) {
    RunUnix(L"/usr/bin/xdotool " + arguments);
}

void ClearSettings() {
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\VB and VBA Program Settings\\Tolvane");
}

void PutSetting(const wchar_t* name, const wchar_t* value) {
    SaveSetting(name, value);
}

std::optional<std::wstring> ReadSetting(const wchar_t* name) {
    DWORD bytes = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, name, RRF_RT_REG_SZ, nullptr, nullptr,
                     &bytes) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return std::wstring(GetSetting(name).View());
}

std::optional<std::vector<COLORREF>> ScreenPixels(const RECT& area) {
    const std::wstring file = BinaryDir() + L"/screenshots/probe.ppm";
    CreateDirectoryW(WindowsPath(BinaryDir() + L"/screenshots").c_str(), nullptr);
    DeleteFileW(WindowsPath(file).c_str());
    const int width = area.right - area.left, height = area.bottom - area.top;
    RunUnix(L"/usr/bin/import -window root -crop " + std::to_wstring(width) + L"x" +
            std::to_wstring(height) + L"+" + std::to_wstring(area.left) + L"+" +
            std::to_wstring(area.top) + L" -depth 8 ppm:" + file);
    std::ifstream in(std::filesystem::path(WindowsPath(file)), std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    in.get();
    if (magic != "P6" || w != width || h != height || max != 255) return std::nullopt;
    std::vector<unsigned char> bytes(std::istreambuf_iterator<char>(in), {});
    if (bytes.size() < static_cast<size_t>(w) * h * 3) return std::nullopt;
    std::vector<COLORREF> pixels(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = RGB(bytes[i * 3], bytes[i * 3 + 1], bytes[i * 3 + 2]);
    }
    return pixels;
}

void SaveScreenshot(const std::wstring& unixPath) {
    CreateDirectoryW(WindowsPath(BinaryDir() + L"/screenshots").c_str(), nullptr);
    RunUnix(L"/usr/bin/import -window root " + unixPath);
}

ClockProcess::ClockProcess(const std::wstring& exe) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    std::wstring line = L"\"" + exe + L"\"";
    if (CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &info)) {
        process_.Reset(info.hProcess);
        UniqueHandle thread(info.hThread);
        processId_ = info.dwProcessId;
    }
}

ClockProcess::~ClockProcess() {
    if (!process_) return;
    if (WaitForSingleObject(process_.Get(), 0) != WAIT_OBJECT_0) {
        Close();
        if (!WaitForExit(5000)) TerminateProcess(process_.Get(), 1);
        WaitForSingleObject(process_.Get(), 5000);
    }
}

bool ClockProcess::WaitForWindow() {
    return process_ && WaitFor([&] {
               FindState state{processId_, nullptr, 0};
               EnumWindows(FindClock, reinterpret_cast<LPARAM>(&state));
               window_ = state.found;
               return window_ != nullptr;
           });
}

bool ClockProcess::WaitForExit(DWORD timeoutMs) {
    return process_ &&
           WaitFor([&] { return WaitForSingleObject(process_.Get(), 0) == WAIT_OBJECT_0; },
                   timeoutMs);
}

DWORD ClockProcess::ExitCode() const {
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_.Get(), &code);
    return code;
}

void ClockProcess::Close() {
    if (window_) PostMessageW(window_, WM_CLOSE, 0, 0);
}

HWND ClockProcess::Pic() const {
    return FindWindowExW(window_, nullptr, L"BrisomelPicture", nullptr);
}

HWND ClockProcess::Panel() const {
    return FindWindowExW(Pic(), nullptr, L"BrisomelPicture", nullptr);
}

HWND ClockProcess::PanelControl(const wchar_t* caption) const {
    return FindWindowExW(Panel(), nullptr, L"Button", caption);
}

RECT ClockProcess::WindowRect() const {
    RECT rect{};
    GetWindowRect(window_, &rect);
    return rect;
}

int ClockProcess::PanelTop() const {
    RECT panel{};
    GetWindowRect(Panel(), &panel);
    MapWindowPoints(nullptr, Pic(), reinterpret_cast<POINT*>(&panel), 2);
    return panel.top;
}

POINT ClockProcess::Screen(int x, int y) const {
    POINT point{x, y};
    ClientToScreen(Pic(), &point);
    return point;
}

bool ClockProcess::Topmost() const {
    return (GetWindowLongPtrW(window_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

int CountClockWindows() {
    FindState state{0, nullptr, 0};
    EnumWindows(FindClock, reinterpret_cast<LPARAM>(&state));
    return state.count;
}
