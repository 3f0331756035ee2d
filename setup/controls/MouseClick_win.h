// A click on a window of ours: the left button pressed over it and released over it.
#pragma once

#include <windows.h>
#include <windowsx.h>

// Feed every message; true on the release that completes a click.
inline bool TrackClick(HWND window, UINT message, LPARAM lParam, bool& pressed) {
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
        pressed = true;
        ::SetCapture(window);
    } else if (message == WM_LBUTTONUP && pressed) {
        pressed = false;
        ::ReleaseCapture();
        RECT client{};
        ::GetClientRect(window, &client);
        return ::PtInRect(&client, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != FALSE;
    } else if (message == WM_CAPTURECHANGED) {
        pressed = false;
    }
    return false;
}
