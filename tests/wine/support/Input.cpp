#include "tests/wine/support/Input.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/wine/support/FindWindows.h"
#include "tests/wine/support/UnixCommand.h"
#include "tests/wine/support/Utf8.h"
#include "tests/wine/support/Wait.h"

namespace {

std::string At(int x, int y) {
    return std::to_string(x) + " " + std::to_string(y);
}

INPUT KeyInput(WORD virtualKey, wchar_t character, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = character;
    input.ki.dwFlags = flags;
    return input;
}

// Down and up of each key, in one go through the system's input queue to the window that has
// the keyboard focus.
void SendKeys(const std::vector<INPUT>& keys) {
    std::vector<INPUT> strokes;
    for (INPUT key : keys) {
        strokes.push_back(key);
        key.ki.dwFlags |= KEYEVENTF_KEYUP;
        strokes.push_back(key);
    }
    const UINT sent = SendInput(static_cast<UINT>(strokes.size()), strokes.data(), sizeof(INPUT));
    EXPECT_EQ(sent, strokes.size()) << "keys the input queue did not take";
}

}  // namespace

HWND KeyboardFocusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info.hwndFocus;
}

void Xdotool(std::string_view arguments) {
    RunUnix("/usr/bin/xdotool " + std::string(arguments));
}

void MoveMouseTo(int x, int y) {
    Xdotool("mousemove " + At(x, y));
}

void ClickAt(int x, int y, int button) {
    Xdotool("mousemove " + At(x, y) + " click " + std::to_string(button));
}

void ClickAt(POINT screen, int button) {
    ClickAt(screen.x, screen.y, button);
}

void Click(HWND window) {
    HWND root = ::GetAncestor(window, GA_ROOT);
    EXPECT_TRUE(WaitUntil([root] { return ::IsWindowEnabled(root) != FALSE; }))
        << "window disabled: " << ToUtf8(ClassOf(root)) << " \"" << ToUtf8(TextOf(root))
        << "\", clicked: " << ToUtf8(ClassOf(window)) << " \"" << ToUtf8(TextOf(window)) << "\"";
    const POINT centre = CenterOf(window);
    // A window Windows already calls visible may not be on the X display yet, and a click then
    // goes to the window beneath: the pointer goes there first and the click waits (up to 3 s)
    // until X has the window under it. Wine names a top-level window's X window in a property.
    const auto shown = reinterpret_cast<uintptr_t>(::GetPropW(root, L"__wine_x11_whole_window"));
    if (shown == 0) return ClickAt(centre.x, centre.y);
    RunUnix("/usr/bin/xdotool mousemove " + At(centre.x, centre.y) +
            "; for i in $(seq 150); do [ \"$(/usr/bin/xdotool getmouselocation --shell | sed -n "
            "'s/^WINDOW=//p')\" = " +
            std::to_string(shown) + " ] && break; sleep 0.02; done; /usr/bin/xdotool click 1");
}

void Drag(POINT from, POINT to, int button) {
    const std::string b = std::to_string(button);
    Xdotool("mousemove " + At(from.x, from.y) + " mousedown " + b + " mousemove " + At(to.x, to.y) +
            " mouseup " + b);
}

void ClickCloseBox(HWND window) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    const int frameX = ::GetSystemMetrics(SM_CXFIXEDFRAME);
    const int frameY = ::GetSystemMetrics(SM_CYFIXEDFRAME);
    ClickAt(rect.right - frameX - ::GetSystemMetrics(SM_CXSIZE) / 2,
            rect.top + frameY + ::GetSystemMetrics(SM_CYSIZE) / 2);
}

void PressKey(std::string_view keys) {
    Xdotool("key " + std::string(keys));
}

void TypeText(std::string_view text) {
    // xdotool types a character that the keyboard map lacks (Cyrillic here) by remapping a
    // spare key for it, and Wine now and then reads that key before or after the remapping: a
    // letter lost or another one typed. A Unicode key names the character itself.
    std::vector<INPUT> keys;
    for (wchar_t character : FromUtf8(text)) {
        keys.push_back(KeyInput(0, character, KEYEVENTF_UNICODE));
    }
    SendKeys(keys);
}

bool ReplaceText(HWND edit, std::string_view text) {
    // Typed once: a key that does not arrive is a fault to see, not one to type again.
    Click(edit);
    if (!WaitUntil([edit] { return KeyboardFocusOf(edit) == edit; })) {
        ADD_FAILURE() << "the click gave the edit box no keyboard focus";
        return false;
    }
    std::vector<INPUT> keys = {KeyInput(VK_END, 0, 0)};
    keys.resize(1 + TextOf(edit).size(), KeyInput(VK_BACK, 0, 0));
    SendKeys(keys);
    if (!WaitUntil([edit] { return TextOf(edit).empty(); })) {
        ADD_FAILURE() << "End and BackSpace left \"" << ToUtf8(TextOf(edit)) << "\"";
        return false;
    }
    TypeText(text);
    const std::wstring wanted = FromUtf8(text);
    return WaitUntil([&] { return TextOf(edit) == wanted; });
}
