// For scripts/drive-example.py, which sees only X windows. Finds a visible top-level window by
// its class and reads its controls as the wizard's user sees them:
//   find_control.exe CLASS ID   the screen rectangle of the control with that ID, as
//                               "left top right bottom"; exit code 1 when there is none
//   find_control.exe CLASS      every control with an ID, one JSON object a line:
//                               {"id":..,"class":..,"text":..,"visible":..,"enabled":..,
//                               "checked":..}; exit code 1 when there is no such window
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "tests/wine/support/FindWindows.h"
#include "tests/wine/support/Utf8.h"

namespace {

std::string JsonString(const std::wstring& text) {
    std::string json = "\"";
    for (const char c : ToUtf8(text)) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            json += escaped;
        } else {
            json += c;
        }
    }
    return json + "\"";
}

const char* JsonBool(bool value) {
    return value ? "true" : "false";
}

BOOL CALLBACK PrintControl(HWND control, LPARAM) {
    const int id = ::GetDlgCtrlID(control);
    if (id <= 0) return TRUE;
    // A push button answers "unchecked"; only boxes and radio buttons are ever checked.
    const bool checked = _wcsicmp(ClassOf(control).c_str(), L"Button") == 0 &&
                         ::SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
    std::printf(
        "{\"id\":%d,\"class\":%s,\"text\":%s,\"visible\":%s,\"enabled\":%s,"
        "\"checked\":%s}\n",
        id, JsonString(ClassOf(control)).c_str(), JsonString(TextOf(control)).c_str(),
        JsonBool(IsShown(control)), JsonBool(::IsWindowEnabled(control) != FALSE),
        JsonBool(checked));
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2 && argc != 3) {
        std::fputs("usage: find_control.exe CLASS [ID]\n", stderr);
        return 2;
    }
    HWND window = VisibleTopLevel(0, argv[1]);
    if (!window) return 1;
    if (argc == 2) {
        ::EnumChildWindows(window, PrintControl, 0);
        return 0;
    }
    HWND control = ChildById(window, static_cast<int>(std::wcstol(argv[2], nullptr, 10)));
    if (!control) return 1;
    RECT rect{};
    ::GetWindowRect(control, &rect);
    std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
    return 0;
}
