/*
 * Connects windows of our own classes to their objects. CreateWindowHandle registers the class on
 * first use with StaticProc and passes this object as creation data. StaticProc stores it in the
 * window's user data at WM_NCCREATE, looks it up for each later message and clears it at
 * WM_NCDESTROY. HandleMessage turns painting into the virtual Paint and routes child command and
 * colour notifications to the child's Control object.
 */
#include "setup/controls/WindowBase_win.h"

#include "setup/controls/ErrorReport_win.h"

void WindowBase::CreateWindowHandle(HWND parent, const wchar_t* className, std::wstring_view text,
                                    DWORD style, DWORD exStyle, int x, int y, int width,
                                    int height) {
    // The program's own module, so the classes registered here belong to it.
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    // The first window of a class registers it; the system keeps the list of those done.
    if (!::GetClassInfoExW(instance, className, &existing)) {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        // With CS_DBLCLKS a fast second press arrives as WM_LBUTTONDBLCLK, which TrackClick counts
        // as a press.
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = StaticProc;
        windowClass.hInstance = instance;
        windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = className;
        if (!::RegisterClassExW(&windowClass)) ReportSetupError("Cannot register window class");
    }
    // This object goes as the creation parameter that StaticProc reads at WM_NCCREATE.
    CreateHandle(parent, className, text, style, exStyle, x, y, width, height, this);
}

WindowBase::~WindowBase() {
    // Only the link from the window to the object is cleared here.
    if (Handle()) ::SetWindowLongPtrW(Handle(), GWLP_USERDATA, 0);
}

LRESULT CALLBACK WindowBase::StaticProc(HWND window, UINT message, WPARAM wParam,
                                        LPARAM lParam) noexcept {
    WindowBase* self = nullptr;
    // Messages that arrive before WM_NCCREATE find user data 0 and go to the default procedure.
    if (message == WM_NCCREATE) {
        self = static_cast<WindowBase*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->Attach(window);
    } else {
        self = reinterpret_cast<WindowBase*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    }
    if (!self) return ::DefWindowProcW(window, message, wParam, lParam);
    // Once the pointer is cleared and the object detached, any later message for this handle finds
    // no object.
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->Detach();
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    return self->HandleMessage(message, wParam, lParam);
}

LRESULT WindowBase::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = Handle();
    switch (message) {
        case WM_PAINT: {
            ScopedPaint paint(window);
            Paint(paint.Get(), paint.Dirty());
            return 0;
        }
        case WM_PRINTCLIENT: {
            RECT client{};
            ::GetClientRect(window, &client);
            // WM_PRINTCLIENT carries no dirty region, so the whole client rectangle is drawn into
            // the DC from wParam; PaintParentBackground relies on this.
            Paint(reinterpret_cast<HDC>(wParam), client);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;  // Paint covers the whole client area
        case WM_COMMAND:
            // lParam is the child that sent the command and HIWORD(wParam) its notification code;
            // a child with no Control object falls through to the default.
            if (Control* control = FromHandle(reinterpret_cast<HWND>(lParam))) {
                control->OnCommand(HIWORD(wParam));
                return 0;
            }
            break;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN:
            if (Control* control = FromHandle(reinterpret_cast<HWND>(lParam))) {
                // A null brush leaves the default colouring.
                if (HBRUSH brush = control->OnControlColor(reinterpret_cast<HDC>(wParam))) {
                    return reinterpret_cast<LRESULT>(brush);
                }
            }
            break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// The default paint fills only the dirty rectangle; subclasses call it first and draw over it.
void WindowBase::Paint(HDC dc, const RECT& dirty) {
    ::FillRect(dc, &dirty, BackgroundBrush());
}

// Draws the parent's client area shifted by this control's offset, so the part under the control
// lands at its origin. For a control at (20, 30) in its parent, the viewport moves by (-20, -30),
// and the parent's pixel (20, 30) is drawn at (0, 0).
void WindowBase::PaintParentBackground(HDC dc) {
    HWND window = Handle();
    HWND parent = ::GetParent(window);
    if (!parent) return;
    POINT origin{0, 0};
    ::MapWindowPoints(window, parent, &origin, 1);
    POINT previous{};
    ::OffsetViewportOrgEx(dc, -origin.x, -origin.y, &previous);
    // A parent of ours repaints itself through WM_PRINTCLIENT; any other parent is only filled
    // with this control's background brush.
    if (Control::FromHandle(parent)) {
        ::SendMessageW(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    } else {
        RECT client{};
        ::GetClientRect(parent, &client);
        ::FillRect(dc, &client, BackgroundBrush());
    }
    ::SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
}
