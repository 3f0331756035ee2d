/*
 * Builds and runs the clock's one borderless popup: Load refuses a second instance through a named
 * mutex, converts the twips layout to pixels at the screen's resolution, creates the form, the
 * skin picture `pic` with two drawn labels, and the sliding panel with its three buttons, then
 * restores a saved position. WindowProc finds the ClockWindow through the pointer stored at
 * WM_NCCREATE and routes each window's messages to its own handler. Timer1 keeps the time caption
 * current, Timer2 and Timer3 step the panel up and down, and pointer handlers on `pic` drag the
 * window or, on a left double-click, save its position and close it. Load must run before
 * AssignSkin and Show, which use the windows it creates.
 */
#include "clock/ClockWindow_win.h"

#include <windowsx.h>

#include <algorithm>
#include <utility>

#include "clock/Declare_win.h"
#include "clock/Settings_win.h"
#include "clock/SingleText.h"
#include "clock/Twips.h"
#include "common/ProgramPath_win.h"

namespace {

constexpr wchar_t kInstanceMutex[] = L"Local\\Tolvane.Brisomel.SingleInstance";
// Shared by the panel's brush and the check box's background, so the check box blends into the
// panel.
constexpr COLORREF kPanelColour = RGB(128, 64, 0);
// Panel tops in twips: rising from rest takes (5370 - 4050) / 60 = 22 ticks and lands exactly on
// kPanelRaised.
constexpr float kPanelResting = 5370;
constexpr float kPanelRaised = 4050;
constexpr float kPanelStep = 60;
// Given to the buttons after creation; OnPanelMessage tells their clicks apart by LOWORD(wParam).
constexpr int kCommand1Id = 1;
constexpr int kCommand2Id = 2;
constexpr int kCheck2Id = 3;

// Font of `points` at the display's vertical resolution, as the labels are designed.
UniqueFont MakeFont(const wchar_t* face, double points, int weight, BYTE charset) {
    // Points to pixels: 27.75 pt at 96 dpi is 27.75 * 96 / 72 = 37, and 8.25 pt is 11. A negative
    // lfHeight asks for the character height rather than the cell height.
    ScopedDC screen(nullptr);
    LOGFONTW font{};
    font.lfHeight =
        -static_cast<LONG>(RoundHalfEven(points * GetDeviceCaps(screen.Get(), LOGPIXELSY) / 72.0));
    font.lfWeight = weight;
    font.lfCharSet = charset;
    font.lfQuality = ANTIALIASED_QUALITY;
    // A face name longer than the field is cut off instead of failing.
    wcsncpy_s(font.lfFaceName, LF_FACESIZE, face, _TRUNCATE);
    return UniqueFont(CreateFontIndirectW(&font));
}

// GET_X_LPARAM sign-extends, so under capture a pointer left of or above `pic` yields negative
// coordinates rather than large positive ones.
POINT PointOf(LPARAM lParam) {
    return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

struct MonitorSearch {
    HRGN shape;  // screen coordinates
    bool found;
};

// Returning FALSE stops the enumeration at the first monitor that overlaps the region, leaving
// found true.
BOOL CALLBACK FindMonitorShowing(HMONITOR, HDC, LPRECT monitor, LPARAM param) noexcept {
    auto* search = reinterpret_cast<MonitorSearch*>(param);
    search->found = RectInRegion(search->shape, monitor) != FALSE;
    return !search->found;
}

// Whether any part of `shape` (screen coordinates) lies on a monitor.
bool OnAnyMonitor(HRGN shape) {
    // Starts false, so if no monitor is enumerated the region counts as off screen.
    MonitorSearch search{shape, false};
    EnumDisplayMonitors(nullptr, nullptr, FindMonitorShowing, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

void DrawnLabel::Paint(HDC dc) const {
    // Label1 has an empty caption until the first timer tick, and then nothing is drawn.
    if (!Caption[0]) return;
    ScopedSelect font(dc, Font.Get());
    SetBkMode(dc, TRANSPARENT);
    // DT_NOPREFIX shows an '&' in the caption literally instead of underlining the next character.
    constexpr UINT kFormat = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX;
    RECT box = Bounds;
    if (Enabled) {
        SetTextColor(dc, TextColour);
        DrawTextW(dc, Caption, -1, &box, kFormat);
        return;
    }
    // The system's disabled look: an engraved caption.
    OffsetRect(&box, 1, 1);
    // The highlight copy goes one pixel down and right first; the shadow copy then goes on top at
    // the true position, so only the highlight's offset edge shows.
    SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
    DrawTextW(dc, Caption, -1, &box, kFormat);
    box = Bounds;
    SetTextColor(dc, GetSysColor(COLOR_3DSHADOW));
    DrawTextW(dc, Caption, -1, &box, kFormat);
}

void WindowTimer::Start() {
    // SetTimer with an owner and id already in use replaces that timer, so Start also restarts a
    // running timer with the current IntervalMs.
    SetTimer(Owner, Id, IntervalMs, nullptr);
    Running = true;
}

void WindowTimer::StartIn(UINT ms) {
    IntervalMs = ms;
    Start();
}

void WindowTimer::Stop() {
    KillTimer(Owner, Id);
    Running = false;
}

ClockWindow::~ClockWindow() {
    // WM_NCDESTROY clears form_, so a window the user already closed is not destroyed a second
    // time.
    if (form_) DestroyWindow(form_);
}

bool ClockWindow::Load(HINSTANCE instance) {
    // 1. A second instance ends before anything is shown. A first clock started elevated owns
    // a mutex that this one may not open: that is a running clock too.
    instanceMutex_.Reset(CreateMutexW(nullptr, FALSE, kInstanceMutex));
    // Read immediately after CreateMutexW, before another call can change it; ERROR_ALREADY_EXISTS
    // comes with a valid handle to the existing mutex.
    const DWORD mutexError = GetLastError();
    if (mutexError == ERROR_ALREADY_EXISTS ||
        (!instanceMutex_ && mutexError == ERROR_ACCESS_DENIED)) {
        return false;
    }

    {
        ScopedDC screen(nullptr);
        // There are 1440 twips to an inch: 15 twips per pixel at 96 dpi and 12 at 120 dpi.
        twipsPerPixelX_ = 1440.0 / GetDeviceCaps(screen.Get(), LOGPIXELSX);
        twipsPerPixelY_ = 1440.0 / GetDeviceCaps(screen.Get(), LOGPIXELSY);
    }
    if (!RegisterClasses(instance)) return false;
    // No caption, no frame, no taskbar button: only the skin shows.
    form_ =
        CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, L"Brisomel", WS_POPUP | WS_CLIPCHILDREN,
                        TwipsToPixels(120, twipsPerPixelX_), TwipsToPixels(120, twipsPerPixelY_),
                        TwipsToPixels(5610, twipsPerPixelX_), TwipsToPixels(7485, twipsPerPixelY_),
                        nullptr, nullptr, instance, this);
    if (!form_) return false;
    CreateControls(instance);

    // 2 and 3. The pointer over the whole clock; a missing file leaves the class cursors
    // empty and the pointer keeps the shape it had.
    cursor_.Reset(LoadCursorFromFileW(ProgramPath(L"Chk.dll").Chars()));
    // `pic` and `Picture1` share one class, and the three buttons share the system BUTTON class,
    // so each class cursor is set more than once.
    for (HWND control : {pic, Command1, Command2, Check2}) SetClassCursor(control, cursor_.Get());

    // 4.
    RestorePosition();
    return true;
}

// Both classes use WindowProc. CS_DBLCLKS on the picture class is what produces the
// WM_LBUTTONDBLCLK that saves the position and closes the clock. The picture class has no cursor
// or background brush; its handlers paint every pixel themselves.
bool ClockWindow::RegisterClasses(HINSTANCE instance) {
    WNDCLASSEXW form{};
    form.cbSize = sizeof form;
    form.style = CS_DBLCLKS;
    form.lpfnWndProc = WindowProc;
    form.hInstance = instance;
    // With LR_SHARED the system owns the icons and they are never destroyed here.
    form.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(30001), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXICON),
                                               GetSystemMetrics(SM_CYICON), LR_SHARED));
    form.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(30001), IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXSMICON),
                                                 GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    form.lpszClassName = kClassName;
    WNDCLASSEXW picture{};
    picture.cbSize = sizeof picture;
    picture.style = CS_DBLCLKS;
    picture.lpfnWndProc = WindowProc;
    picture.hInstance = instance;
    picture.lpszClassName = kPictureClass;
    // A class left by an earlier clock window of this process serves again.
    const auto registered = [](const WNDCLASSEXW& type) {
        return RegisterClassExW(&type) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    };
    // Short-circuits, so the picture class is not registered when the form class fails.
    return registered(form) && registered(picture);
}

HWND ClockWindow::CreateChild(const wchar_t* className, const wchar_t* text, DWORD style,
                              HWND parent, double left, double top, double width, double height,
                              HINSTANCE instance, DWORD exStyle) {
    // Passes `this` as the creation parameter, so WindowProc can find the object for the picture
    // windows too. All positions are given in twips.
    return CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style,
                           TwipsToPixels(left, twipsPerPixelX_),
                           TwipsToPixels(top, twipsPerPixelY_),
                           TwipsToPixels(width, twipsPerPixelX_),
                           TwipsToPixels(height, twipsPerPixelY_), parent, nullptr, instance, this);
}

void ClockWindow::CreateControls(HINSTANCE instance) {
    // Both pictures let the dialog keys reach the controls inside them.
    pic = CreateChild(kPictureClass, L"", WS_CLIPCHILDREN, form_, 0, 0, 5610, 7125, instance,
                      WS_EX_CONTROLPARENT);

    // Converts the origin and each size separately and adds them. For Label1 at 96 dpi: 1545/15 =
    // 103, 4155/15 = 277, 2775/15 = 185, 630/15 = 42, giving {103, 277, 288, 319}.
    auto toPixels = [&](double left, double top, double width, double height) {
        const LONG x = TwipsToPixels(left, twipsPerPixelX_);
        const LONG y = TwipsToPixels(top, twipsPerPixelY_);
        return RECT{x, y, x + TwipsToPixels(width, twipsPerPixelX_),
                    y + TwipsToPixels(height, twipsPerPixelY_)};
    };
    Label1.Bounds = toPixels(1545, 4155, 2775, 630);
    Label1.Font = MakeFont(L"Microsoft Sans Serif", 27.75, FW_BOLD, ANSI_CHARSET);
    Label1.TextColour = RGB(0, 255, 0);
    Label2.Bounds = toPixels(870, 3920, 255, 255);
    wcscpy(Label2.Caption, L"M");
    Label2.Font = MakeFont(L"Arial", 8.25, FW_BOLD, RUSSIAN_CHARSET);
    Label2.TextColour = RGB(255, 255, 0);

    // Used both by PaintPanel and by the colour reply for the check box.
    panelBrush_.Reset(CreateSolidBrush(kPanelColour));
    // A child of `pic`, so `pic` clips it and it moves over the skin when panelTop_ changes.
    Picture1 = CreateChild(kPictureClass, L"", WS_CLIPCHILDREN, pic, 1312, kPanelResting, 3255, 735,
                           instance, WS_EX_CONTROLPARENT);
    const auto font = reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
    Check2 = CreateChild(L"BUTTON", L"Поверх всего", BS_AUTOCHECKBOX | BS_MULTILINE | WS_TABSTOP,
                         Picture1, 120, 135, 975, 375, instance);
    Command1 = CreateChild(L"BUTTON", L"Rec in Reg", BS_PUSHBUTTON | BS_MULTILINE | WS_TABSTOP,
                           Picture1, 1440, 90, 758, 495, instance);
    Command2 = CreateChild(L"BUTTON", L"Hide this now!", BS_PUSHBUTTON | BS_MULTILINE | WS_TABSTOP,
                           Picture1, 2320, 90, 758, 495, instance);
    // CreateChild sets no control id, so the ids are assigned here; OnPanelMessage compares
    // against them.
    SetWindowLongPtrW(Check2, GWLP_ID, kCheck2Id);
    SetWindowLongPtrW(Command1, GWLP_ID, kCommand1Id);
    SetWindowLongPtrW(Command2, GWLP_ID, kCommand2Id);
    // The stock GUI font is shared by the system and is never deleted.
    for (HWND control : {Check2, Command1, Command2}) SendMessageW(control, WM_SETFONT, font, 0);

    // Fields are Owner, Id, IntervalMs, Running. With 1 ms, Timer1's first tick comes at once and
    // OnTimer1 then re-aims it. Timer2 and Timer3 step the panel as fast as the system clamps
    // short timer intervals.
    Timer1 = {form_, 1, 1, false};
    Timer2 = {form_, 2, 1, false};
    Timer3 = {form_, 3, 1, false};
    Timer1.Start();
}

// Both values are stored in twips and parsed with the user's decimal separator; if either is
// missing or unreadable, the window stays where Load created it.
void ClockWindow::RestorePosition() {
    const wchar_t separator = UserDecimalSeparator();
    const auto left = ParseSingle(GetSetting(L"Left").View(), separator);
    const auto top = ParseSingle(GetSetting(L"Top").View(), separator);
    if (!left || !top) return;  // first start: PlaceOnScreen centres the clock
    SetWindowPos(form_, nullptr, TwipsToPixels(*left, twipsPerPixelX_),
                 TwipsToPixels(*top, twipsPerPixelY_), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Tells PlaceOnScreen to keep a restored position when it is on a monitor, instead of
    // centring.
    positionRestored_ = true;
}

// Sizes `pic` to the bitmap while keeping its position; the form's own size is not changed here.
void ClockWindow::AssignSkin(UniqueBitmap skin) {
    skin_ = std::move(skin);
    BITMAP info{};
    GetObjectW(skin_.Get(), sizeof info, &info);
    SetWindowPos(pic, nullptr, 0, 0, info.bmWidth, info.bmHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(pic, nullptr, FALSE);
}

// Works with the region's bounding box, `shape`, in window coordinates, and with its screen
// position, `visible`. The window is then moved so that the box, not the window rectangle, lands
// at `visible`.
void ClockWindow::PlaceOnScreen() {
    // What the user sees of the window: its region, or the whole window unshaped.
    RECT window{};
    GetWindowRect(form_, &window);
    UniqueRgn seen(CreateRectRgn(0, 0, 0, 0));
    const int kind = GetWindowRgn(form_, seen.Get());
    if (kind == ERROR || kind == NULLREGION) {
        seen.Reset(CreateRectRgn(0, 0, window.right - window.left, window.bottom - window.top));
    }
    RECT shape{};
    GetRgnBox(seen.Get(), &shape);
    // GetWindowRgn gives window coordinates; moving the region to the screen lets OnAnyMonitor
    // compare it with monitor rectangles.
    OffsetRgn(seen.Get(), window.left, window.top);
    RECT visible = shape;
    OffsetRect(&visible, window.left, window.top);

    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!positionRestored_) {
        // The primary monitor's origin is (0, 0); MONITOR_DEFAULTTOPRIMARY covers the point
        // anyway.
        GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
        const RECT& work = monitor.rcWork;
        // Centring: with a work area 1920 wide and a shape 374 wide, left = (1920 - 374) / 2 =
        // 773.
        visible.left = work.left + (work.right - work.left - (shape.right - shape.left)) / 2;
        visible.top = work.top + (work.bottom - work.top - (shape.bottom - shape.top)) / 2;
    } else if (!OnAnyMonitor(seen.Get())) {
        // Saved on a monitor that is gone, or only the transparent corners of its box are
        // left on one: bring the clock onto the nearest work area.
        GetMonitorInfoW(MonitorFromRect(&visible, MONITOR_DEFAULTTONEAREST), &monitor);
        const RECT& work = monitor.rcWork;
        const LONG width = shape.right - shape.left;
        const LONG height = shape.bottom - shape.top;
        // Clamps into the work area. With right edge 1920 and width 374, a left of 2500 becomes
        // 1546. When the shape is wider than the work area, the max applied last keeps the left
        // edge visible.
        visible.left = std::max(work.left, std::min(visible.left, work.right - width));
        visible.top = std::max(work.top, std::min(visible.top, work.bottom - height));
    } else {
        return;  // partly off the screen is where the user put it
    }
    // Subtracts the box's offset inside the window: with shape.left = 10 and visible.left = 773,
    // the window goes to x = 763.
    SetWindowPos(form_, nullptr, visible.left - shape.left, visible.top - shape.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ClockWindow::Show() {
    // Placed before it is shown, so the clock never appears at its creation position first.
    PlaceOnScreen();
    ShowWindow(form_, SW_SHOW);
    UpdateWindow(form_);
    // The one window becomes the program's active window when it is first shown.
    Activate();
}

void ClockWindow::Activate() {
    // Runs at most once for the window's lifetime.
    if (activated_) return;
    activated_ = true;
    const auto onTop = ParseSingle(GetSetting(L"OnTop").View(), UserDecimalSeparator());
    // Only a stored value of exactly 1 turns topmost on; a missing or unreadable value leaves the
    // clock non-topmost and the box unchecked.
    if (onTop && *onTop == 1) {
        SendMessageW(Check2, BM_SETCHECK, BST_CHECKED, 0);
        MakeTopmost();
    } else {
        MakeNotTopmost();
        SendMessageW(Check2, BM_SETCHECK, BST_UNCHECKED, 0);
    }
    // Without SWP_NOMOVE this puts `pic` back at (0, 0) in the form.
    SetWindowPos(pic, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ClockWindow::MakeTopmost() {
    SetWindowBand(form_, HWND_TOPMOST);
}

void ClockWindow::MakeNotTopmost() {
    SetWindowBand(form_, HWND_NOTOPMOST);
}

LRESULT CALLBACK ClockWindow::WindowProc(HWND window, UINT message, WPARAM wParam,
                                         LPARAM lParam) noexcept {
    // The clock is built without exceptions (clock/CMakeLists.txt): nothing can unwind from
    // here into Windows.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<ClockWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self) {
        if (window == self->form_) return self->OnFormMessage(message, wParam, lParam);
        if (window == self->pic) return self->OnPicMessage(message, wParam, lParam);
        if (window == self->Picture1) return self->OnPanelMessage(message, wParam, lParam);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT ClockWindow::OnFormMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER:
            // For WM_TIMER, wParam is the timer id.
            if (wParam == Timer1.Id) OnTimer1();
            if (wParam == Timer2.Id) OnTimer2();
            if (wParam == Timer3.Id) OnTimer3();
            return 0;
        case WM_SETTINGCHANGE:
            // Clearing wYear makes the next OnTimer1 format the time even within the same second.
            shownTime_ = {};  // the time format may have changed: write the time anew
            return 0;
        case WM_TIMECHANGE:
            OnTimer1();  // the clock was set: show it and aim at its seconds at once
            return 0;
        case WM_COMMAND:
            OnDialogCommand(wParam, reinterpret_cast<HWND>(lParam));
            return 0;
        case WM_ERASEBKGND:
            return 1;  // only the skin shows, and it paints itself
        case WM_NCDESTROY: {
            // form_ is cleared first so the destructor will not destroy the window again; the
            // saved handle still serves DefWindowProcW.
            HWND window = std::exchange(form_, nullptr);
            // Closing the one window ends the program's message loop.
            PostQuitMessage(0);
            return DefWindowProcW(window, message, wParam, lParam);
        }
    }
    return DefWindowProcW(form_, message, wParam, lParam);
}

LRESULT ClockWindow::OnPicMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            ScopedPaint paint(pic);
            PaintPic(paint.Get(), paint.Dirty());
            return 0;
        }
        case WM_PRINTCLIENT: {
            RECT client{};
            GetClientRect(pic, &client);
            // Draws the whole client area into the DC the caller supplies.
            PaintPic(reinterpret_cast<HDC>(wParam), client);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_RBUTTONDBLCLK:  // only the left button double-clicks; others press again
        case WM_MBUTTONDBLCLK:
            OnButtonDown(PointOf(lParam));
            return 0;
        case WM_MOUSEMOVE:
            OnPointerMove(PointOf(lParam));
            return 0;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            OnButtonUp(message, wParam, PointOf(lParam));
            return 0;
        case WM_LBUTTONDBLCLK:
            OnDoubleClick(PointOf(lParam));
            return 0;
        case WM_CAPTURECHANGED:
            // When capture is lost to another window, any drag and any pending Label2 press end,
            // so a later button up cannot act on them.
            dragging_ = 0;
            label2Pressed_ = false;
            return 0;
    }
    return DefWindowProcW(pic, message, wParam, lParam);
}

LRESULT ClockWindow::OnPanelMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            ScopedPaint paint(Picture1);
            PaintPanel(paint.Get(), paint.Dirty());
            return 0;
        }
        case WM_PRINTCLIENT: {
            RECT client{};
            GetClientRect(Picture1, &client);
            PaintPanel(reinterpret_cast<HDC>(wParam), client);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        // Check boxes ask for colours through WM_CTLCOLORSTATIC; the returned brush paints their
        // background in the panel colour. Other controls get the default handling.
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            if (reinterpret_cast<HWND>(lParam) == Check2) {
                const auto dc = reinterpret_cast<HDC>(wParam);
                SetTextColor(dc, RGB(255, 255, 255));
                SetBkColor(dc, kPanelColour);
                return reinterpret_cast<LRESULT>(panelBrush_.Get());
            }
            break;
        case WM_COMMAND:
            // Clicks on Check2 are ignored here; its state is read only when Command1 is pressed.
            if (HIWORD(wParam) == BN_CLICKED) {
                if (LOWORD(wParam) == kCommand1Id) OnCommand1Click();
                if (LOWORD(wParam) == kCommand2Id) OnCommand2Click();
            }
            return 0;
    }
    return DefWindowProcW(Picture1, message, wParam, lParam);
}

void ClockWindow::PaintPic(HDC dc, const RECT& dirty) {
    // Drawn off screen and copied in one go, so the changing time never flickers.
    const int width = dirty.right - dirty.left;
    const int height = dirty.bottom - dirty.top;
    // Nothing is drawn for an empty update area, and no zero-sized bitmap is created.
    if (width <= 0 || height <= 0) return;
    UniqueMemDC buffer(CreateCompatibleDC(dc));
    UniqueBitmap surface(CreateCompatibleBitmap(dc, width, height));
    ScopedSelect selectSurface(buffer.Get(), surface.Get());
    // The buffer is only as large as the dirty area. Shifting the origin lets the drawing code use
    // `pic` coordinates: with dirty.left = 100, drawing at x = 100 lands at buffer x = 0.
    SetViewportOrgEx(buffer.Get(), -dirty.left, -dirty.top, nullptr);
    {
        UniqueMemDC image(CreateCompatibleDC(dc));
        ScopedSelect selectSkin(image.Get(), skin_.Get());
        // Without a skin the area is filled with black.
        if (skin_) {
            BitBlt(buffer.Get(), dirty.left, dirty.top, width, height, image.Get(), dirty.left,
                   dirty.top, SRCCOPY);
        } else {
            FillRect(buffer.Get(), &dirty, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        }
    }
    RECT overlap{};
    // Labels are drawn after the skin so they appear on top, and only when they touch the dirty
    // area.
    if (IntersectRect(&overlap, &dirty, &Label1.Bounds)) Label1.Paint(buffer.Get());
    if (IntersectRect(&overlap, &dirty, &Label2.Bounds)) Label2.Paint(buffer.Get());
    // Reset before the final copy, which reads the buffer from its own (0, 0).
    SetViewportOrgEx(buffer.Get(), 0, 0, nullptr);
    BitBlt(dc, dirty.left, dirty.top, width, height, buffer.Get(), 0, 0, SRCCOPY);
}

void ClockWindow::PaintPanel(HDC dc, const RECT& dirty) {
    FillRect(dc, &dirty, panelBrush_.Get());
}

void ClockWindow::OnTimer1() {
    // The text changes only at second boundaries, so the timer wakes just past the next one
    // instead of polling: GetLocalTime truncates, so 1000 - ms never aims before it. A tick
    // that comes early finds the old second and aims again at the rest.
    SYSTEMTIME now{};
    localTime_(&now);
    // Re-armed on every tick: at 250 ms past the second, the next tick comes in 750 ms.
    Timer1.StartIn(1000u - now.wMilliseconds);
    // Compares only the hour, minute and second. The wYear test lets a zeroed shownTime_, at start
    // or after WM_SETTINGCHANGE, always pass.
    if (now.wSecond == shownTime_.wSecond && now.wMinute == shownTime_.wMinute &&
        now.wHour == shownTime_.wHour && shownTime_.wYear != 0) {
        return;
    }
    shownTime_ = now;
    wchar_t text[DrawnLabel::kCaptionSize];
    // If formatting fails, for example because the text does not fit in 80 characters, the caption
    // keeps its old text until the next second.
    if (!GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &now, nullptr, text,
                         DrawnLabel::kCaptionSize)) {
        return;
    }
    // Repaints only when the text changes, and only Label1's rectangle.
    if (wcscmp(Label1.Caption, text) == 0) return;
    wcscpy(Label1.Caption, text);
    InvalidateRect(pic, &Label1.Bounds, FALSE);
}

// Checked in order: Label1 swallows the press, Label2 records it only while enabled, and anything
// else starts a drag. Capture keeps moves coming once the pointer leaves `pic`.
void ClockWindow::OnButtonDown(POINT point) {
    if (Label1.Contains(point)) return;  // the time display takes its own events
    if (Label2.Contains(point)) {
        label2Pressed_ = Label2.Enabled;
        if (label2Pressed_) SetCapture(pic);
        return;
    }
    dragging_ = -1;
    // The anchor is kept in twips: a press at (30, 40) pixels at 15 twips per pixel gives 450,
    // 600.
    anchorX_ = ToAnchor(point.x * twipsPerPixelX_);
    anchorY_ = ToAnchor(point.y * twipsPerPixelY_);
    SetCapture(pic);
}

void ClockWindow::OnPointerMove(POINT point) {
    if (dragging_ == 0) return;
    RECT window{};
    GetWindowRect(form_, &window);
    // New left = window left + pointer - anchor, in twips. With the window at 200 px (3000 twips),
    // the pointer at 35 px (525) and the anchor at 450, the result is 3075 twips = 205 px, so the
    // pointer keeps its place on the clock.
    const double left = window.left * twipsPerPixelX_ + point.x * twipsPerPixelX_ - anchorX_;
    const double top = window.top * twipsPerPixelY_ + point.y * twipsPerPixelY_ - anchorY_;
    SetWindowPos(form_, nullptr, TwipsToPixels(left, twipsPerPixelX_),
                 TwipsToPixels(top, twipsPerPixelY_), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ClockWindow::OnButtonUp(UINT message, WPARAM buttons, POINT point) {
    // Computed before the state is cleared. It needs a press that began on an enabled Label2, a
    // left-button release, and the pointer still inside Label2.
    const bool label2Click = label2Pressed_ && message == WM_LBUTTONUP && Label2.Contains(point);
    dragging_ = 0;
    label2Pressed_ = false;
    // wParam holds the buttons still down after this release; capture is kept while another button
    // is held, though the drag has already ended.
    if (!(buttons & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) && GetCapture() == pic) {
        ReleaseCapture();
    }
    if (label2Click) OnLabel2Click();
}

void ClockWindow::OnDoubleClick(POINT point) {
    // The window is saved and closed only from the skin outside both labels.
    if (Label1.Contains(point) || Label2.Contains(point)) return;
    RECT window{};
    GetWindowRect(form_, &window);
    const wchar_t separator = UserDecimalSeparator();
    LONG stored = SaveSetting(
        L"Left", FormatSingle(static_cast<float>(window.left * twipsPerPixelX_), separator).Chars);
    // Top is written only if Left was stored. Either failure is reported, and the window closes
    // either way.
    if (stored == ERROR_SUCCESS) {
        stored = SaveSetting(
            L"Top",
            FormatSingle(static_cast<float>(window.top * twipsPerPixelY_), separator).Chars);
    }
    if (stored != ERROR_SUCCESS) ReportNotStored(L"Положение часов не сохранено", stored);
    DestroyWindow(form_);
}

void ClockWindow::OnLabel2Click() {
    // Label2 stays disabled until Command2 is pressed, so further clicks during the rise do
    // nothing.
    if (!Label2.Enabled) return;
    Timer3.Stop();  // a slide down still under way gives way to this one
    Timer2.Start();
    Label2.Enabled = false;
    InvalidateRect(pic, &Label2.Bounds, FALSE);
}

void ClockWindow::OnTimer2() {
    panelTop_ -= kPanelStep;
    MovePanel();
    // From rest the panel reaches 4050 after 22 steps; from a partly lowered position it rises
    // from wherever Timer3 left it.
    if (panelTop_ <= kPanelRaised) Timer2.Stop();
}

void ClockWindow::OnCommand2Click() {
    // Label2 is enabled again at once, even while the panel is still going down.
    Label2.Enabled = true;
    InvalidateRect(pic, &Label2.Bounds, FALSE);
    Timer2.Stop();  // the panel goes down from wherever it rose to
    Timer3.Start();
}

void ClockWindow::OnTimer3() {
    panelTop_ += kPanelStep;
    MovePanel();
    if (panelTop_ >= kPanelResting) {
        Timer3.Stop();
        // The resting panel is out of sight; the keyboard must not work it unseen.
        if (IsChild(Picture1, GetFocus())) SetFocus(form_);
    }
}

bool ClockWindow::PanelResting() const {
    // Rising already counts as out: between Label2's click and Timer2's first tick, panelTop_ is
    // still 5370 but the keys go to the panel.
    return panelTop_ >= kPanelResting && !Timer2.Running;
}

bool ClockWindow::HandleDialogKeys(MSG& message) {
    // Short-circuits, so while the panel rests IsDialogMessageW is never called and Tab and Enter
    // reach normal dispatch.
    return !PanelResting() && IsDialogMessageW(form_, &message);
}

void ClockWindow::OnDialogCommand(WPARAM wParam, HWND control) {
    // IsDialogMessage sends Enter here: with the control that has the default look, or as IDOK
    // when none has. Either way the focused push button is pressed; Escape presses nothing.
    if (control != Command1 && control != Command2) {
        // Other commands, such as IDCANCEL from Escape, are ignored.
        if (LOWORD(wParam) != IDOK) return;
        control = GetFocus();
    }
    // BM_CLICK makes the button send BN_CLICKED to Picture1, which OnPanelMessage routes to the
    // click handlers.
    if (control == Command1 || control == Command2) SendMessageW(control, BM_CLICK, 0, 0);
}

void ClockWindow::MovePanel() {
    // Only the top changes; the left stays at the 1312 twips used when the panel was created.
    SetWindowPos(Picture1, nullptr, TwipsToPixels(1312, twipsPerPixelX_),
                 TwipsToPixels(panelTop_, twipsPerPixelY_), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ClockWindow::OnCommand1Click() {
    const LRESULT value = SendMessageW(Check2, BM_GETCHECK, 0, 0);
    LONG stored = ERROR_SUCCESS;
    // Stores "1" or "0", which Activate reads at the next start. Any other check state writes
    // nothing and reports nothing.
    if (value == BST_CHECKED) {
        MakeTopmost();
        stored = SaveSetting(L"OnTop", L"1");
    } else if (value == BST_UNCHECKED) {
        MakeNotTopmost();
        stored = SaveSetting(L"OnTop", L"0");
    }
    if (stored != ERROR_SUCCESS) {
        ReportNotStored(L"«Поверх всего» действует, пока часы открыты, но не сохранено", stored);
    }
}

void ClockWindow::ReportNotStored(const wchar_t* what, LONG error) {
    // The choice would otherwise be lost without a word at the next start.
    wchar_t reason[256] = L"";
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   static_cast<DWORD>(error), 0, reason, _countof(reason), nullptr);
    // System messages end in CR LF; removing it keeps the box from showing a blank line. If
    // FormatMessageW fails, the reason stays empty.
    size_t end = wcslen(reason);
    while (end > 0 && (reason[end - 1] == L'\n' || reason[end - 1] == L'\r')) reason[--end] = 0;
    wchar_t text[512] = L"";
    // wcsncat_s with _TRUNCATE cuts the joined text at 511 characters instead of failing.
    for (const wchar_t* part : {what, L":\n", static_cast<const wchar_t*>(reason)}) {
        wcsncat_s(text, _countof(text), part, _TRUNCATE);
    }
    MessageBoxW(form_, text, L"Brisomel", MB_OK | MB_ICONWARNING);
}
