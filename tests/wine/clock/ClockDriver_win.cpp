/*
 * Starts a clock process and finds its window and controls, so that tests can act on it as a user
 * would. WaitForWindow must succeed before Close, Pic, Panel or PanelControl can find anything,
 * since window_ stays null until then. Pic is the first BrisomelPicture child of the window, Panel
 * is the first such child of Pic, and buttons are looked up by caption inside Panel.
 */
#include "tests/wine/clock/ClockDriver_win.h"

#include "clock/Settings_win.h"

namespace {

// The same class name is used both to find this process's window and to count the clock windows of
// every process.
constexpr wchar_t kClockClass[] = L"BrisomelClock";

}  // namespace

std::wstring ClockExe() {
    return BuildPath(L"clock/Brisomel.exe");
}

void ClearSettings() {
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\VB and VBA Program Settings\\Tolvane");
}

void PutSetting(const wchar_t* name, const wchar_t* value) {
    SaveSetting(name, value);
}

std::optional<std::wstring> ReadSetting(const wchar_t* name) {
    DWORD bytes = 0;
    // With no buffer, this call only sizes the value. It fails when the value is missing or is not
    // REG_SZ, so values of another type read as absent.
    if (RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, name, RRF_RT_REG_SZ, nullptr, nullptr,
                     &bytes) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return std::wstring(GetSetting(name).View());
}

ClockProcess::ClockProcess(const std::wstring& exe) : process_(exe) {}

ClockProcess::~ClockProcess() {
    // A clock still running is closed first; the process ends it if that does not help.
    if (process_.HasEnded()) return;
    // When no window was ever found, Close posts nothing, and the wait only ends when the process
    // does or after five seconds.
    Close();
    WaitForExit(5000);
}

bool ClockProcess::WaitForWindow() {
    // The search is repeated until WaitUntil gives up. A process that never started is reported as
    // false without any search.
    return process_.Started() && WaitUntil([&] {
               window_ = VisibleTopLevel(process_.Id(), kClockClass);
               return window_ != nullptr;
           });
}

bool ClockProcess::WaitForExit(DWORD timeoutMs) {
    return process_.WaitExit(timeoutMs).has_value();
}

DWORD ClockProcess::ExitCode() const {
    // A zero-time wait does not block, so a process that is still running reports STILL_ACTIVE.
    return process_.WaitExit(0).value_or(STILL_ACTIVE);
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
    // The two corners are turned from screen coordinates into coordinates of the skin picture, so
    // top is measured from the picture's top edge.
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
    return static_cast<int>(TopLevelWindows(0, kClockClass).size());
}
