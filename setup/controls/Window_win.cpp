/*
 * Creates and runs the top-level form. The frame is sized so that the client area gets the
 * requested size, and the form keeps the state its messages need: default and cancel buttons,
 * cursor, fixed tracking size, deferred maximise and the last focused child. The message loop
 * calls TranslateDialogKey for every message before dispatch, and it finds the Window through the
 * root ancestor of the target. HandleMessage answers close, show, size, cursor and activation
 * messages and passes the rest to WindowBase.
 */
#include "setup/controls/Window_win.h"

void Window::Create(HWND owner, const wchar_t* className, std::string_view caption, int clientWidth,
                    int clientHeight, WindowFrame frame) {
    // Dialog gets a caption and system menu, while None is a bare popup; neither has WS_VISIBLE,
    // so the window starts hidden.
    const DWORD style =
        WS_CLIPCHILDREN | (frame == WindowFrame::Dialog ? WS_CAPTION | WS_SYSMENU : WS_POPUP);
    const DWORD exStyle = WS_EX_CONTROLPARENT;
    RECT outer{0, 0, clientWidth, clientHeight};
    ::AdjustWindowRectEx(&outer, style, FALSE, exStyle);
    // The caption is converted from cp1251 to UTF-16.
    CreateWindowHandle(owner, className, WidenCp1251(caption), style, exStyle, 0, 0,
                       outer.right - outer.left, outer.bottom - outer.top);
}

void Window::CenterOnScreen() {
    const RECT bounds = Bounds();
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    // For a 1920-pixel-wide screen and a 600-pixel window, x = (1920 - 600) / 2 = 660.
    SetPosition((::GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                (::GetSystemMetrics(SM_CYSCREEN) - height) / 2);
}

void Window::MakeFixedSize() {
    fixedSize_ = true;
    // The size at this moment is stored, so call this after the final size is set;
    // WM_GETMINMAXINFO then pins both limits to it.
    trackSize_ = {Width(), Height()};
}

void Window::SetIcon(const wchar_t* resourceName) {
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    // Shared icons belong to the system; nothing to free.
    HANDLE big = ::LoadImageW(instance, resourceName, IMAGE_ICON, ::GetSystemMetrics(SM_CXICON),
                              ::GetSystemMetrics(SM_CYICON), LR_SHARED);
    HANDLE small = ::LoadImageW(instance, resourceName, IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                                ::GetSystemMetrics(SM_CYSMICON), LR_SHARED);
    ::SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    ::SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

void Window::SetCursor(HCURSOR cursor) {
    // Applied through WM_SETCURSOR; a null cursor leaves the default handling.
    cursor_ = cursor;
}

void Window::SetDefaultButton(Button& button) {
    // Only one button carries the default look: the previous one is cleared first.
    if (defaultButton_) defaultButton_->SetDefaultLook(false);
    defaultButton_ = &button;
    button.SetDefaultLook(true);
}

void Window::SetCancelButton(Button& button) {
    cancelButton_ = &button;
}

void Window::Maximize() {
    if (IsVisible()) {
        ::ShowWindow(Handle(), SW_MAXIMIZE);
        return;
    }
    // A hidden window gets the monitor's full rectangle now, and SetVisible later shows it
    // maximised.
    maximizeOnShow_ = true;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromWindow(Handle(), MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& screen = monitor.rcMonitor;
    SetBounds(screen.left, screen.top, screen.right - screen.left, screen.bottom - screen.top);
}

void Window::SetVisible(bool visible) {
    // The deferred maximise is used once, on the first show after Maximize.
    if (visible && maximizeOnShow_) {
        maximizeOnShow_ = false;
        ::ShowWindow(Handle(), SW_SHOWMAXIMIZED);
        return;
    }
    Control::SetVisible(visible);
}

void Window::ShowInactive() {
    ::ShowWindow(Handle(), SW_SHOWNA);
}

void Window::BringToFront() {
    ::SetForegroundWindow(Handle());
    ::BringWindowToTop(Handle());
}

void Window::RequestClose() {
    ::PostMessageW(Handle(), WM_CLOSE, 0, 0);
}

bool Window::TranslateDialogKey(MSG& message) {
    // Only keyboard messages with a target window are looked at; everything else goes to normal
    // translation.
    if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST || !message.hwnd) {
        return false;
    }
    // Keys count only when the top-level ancestor is one of our Window objects.
    HWND root = ::GetAncestor(message.hwnd, GA_ROOT);
    Control* rootControl = FromHandle(root);
    Window* window = rootControl ? rootControl->AsWindow() : nullptr;
    if (!window) return false;
    // Enter and Escape key-downs are consumed even when no button is pressed, so they never reach
    // the focused control.
    if (message.message == WM_KEYDOWN &&
        (message.wParam == VK_RETURN || message.wParam == VK_ESCAPE)) {
        Button* target = window->cancelButton_;
        if (message.wParam == VK_RETURN) {
            Control* focusedControl = FromHandle(::GetFocus());
            Button* focused = focusedControl ? focusedControl->AsButton() : nullptr;
            // For Enter, a focused push button comes before the default button; Escape always
            // targets the cancel button.
            target = focused ? focused : window->defaultButton_;
        }
        if (target && ::IsWindowVisible(target->Handle()) && target->IsEnabled()) target->Click();
        return true;
    }
    // IsDialogMessageW moves the focus with Tab among the children; true means the message was
    // handled and is not dispatched.
    return ::IsDialogMessageW(root, &message) != FALSE;
}

LRESULT Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = Handle();
    switch (message) {
        case WM_CLOSE:
            // A refusal returns 0 without DefWindowProcW, so the window stays open.
            if (onCloseQuery && !onCloseQuery()) return 0;
            ::DestroyWindow(window);
            return 0;
        case WM_SHOWWINDOW:
            // A nonzero wParam means the window is being shown; firstShowDone_ makes onFirstShow
            // run once, and the message still goes to the base.
            if (wParam && !firstShowDone_) {
                firstShowDone_ = true;
                if (onFirstShow) onFirstShow();
            }
            break;
        case WM_DESTROY:
            if (onDestroy) onDestroy();
            return 0;
        case WM_SIZE:
            if (onResize) onResize();
            return 0;
        case WM_GETMINMAXINFO:
            // Both limits equal the stored size, so dragging the border cannot change it.
            if (fixedSize_) {
                auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
                info->ptMinTrackSize = {trackSize_.cx, trackSize_.cy};
                info->ptMaxTrackSize = {trackSize_.cx, trackSize_.cy};
                return 0;
            }
            break;
        case WM_SETCURSOR:
            if (cursor_) {
                ::SetCursor(cursor_);
                // TRUE stops further cursor handling for the window and its controls.
                return TRUE;
            }
            break;
        case WM_ACTIVATE:
            // Like a dialog, give the focus back to the control that had it.
            if (LOWORD(wParam) != WA_INACTIVE && onActivate) onActivate();
            // On deactivation the focused child is remembered; on activation it gets the focus
            // back if it is still a visible, enabled child.
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = ::GetFocus();
                if (focus && ::IsChild(window, focus)) lastFocus_ = focus;
            } else if (lastFocus_ && ::IsChild(window, lastFocus_) &&
                       ::IsWindowVisible(lastFocus_) && ::IsWindowEnabled(lastFocus_)) {
                ::SetFocus(lastFocus_);
                // Returning 0 skips DefWindowProcW, whose activation handling would move the
                // focus.
                return 0;
            }
            break;
    }
    return WindowBase::HandleMessage(message, wParam, lParam);
}
