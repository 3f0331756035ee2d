#include "tests/wine/support/Input.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/wine/support/FindWindows.h"
#include "tests/wine/support/UnixCommand.h"
#include "tests/wine/support/Utf8.h"
#include "tests/wine/support/Wait.h"

namespace {

std::string At(int x, int y) {
    return std::to_string(x) + " " + std::to_string(y);
}

}  // namespace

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
    ClickAt(centre.x, centre.y);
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
    Xdotool("type --delay 100 " + ShellQuote(text));
}

bool ReplaceText(HWND edit, std::string_view text) {
    const std::wstring wanted = FromUtf8(text);
    // Under Wine a burst of synthetic keys now and then loses one; a person would look and
    // type again, and so does this.
    for (int attempt = 0; attempt < 3; ++attempt) {
        Click(edit);
        std::string keys = "--delay 40 End";
        for (size_t i = 0; i < TextOf(edit).size(); ++i) keys += " BackSpace";
        PressKey(keys);
        if (!WaitUntil([edit] { return TextOf(edit).empty(); }, 2000)) continue;
        if (!text.empty()) TypeText(text);
        if (WaitUntil([&] { return TextOf(edit) == wanted; }, 2000)) return true;
    }
    return false;
}
