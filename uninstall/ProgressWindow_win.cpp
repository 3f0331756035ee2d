/*
 * Builds and drives the uninstaller's progress window on the calling thread. Create registers a
 * main class and a self-painted bar class, sizes two text lines and the bar from the message
 * font's height, and leaves the window hidden. Begin, Add and Next feed a ProgressCount. Next
 * redraws and drains the message queue on a change of step or after the refresh interval, so a
 * close request is seen between items. The window procedure finds the object through the pointer
 * given to CreateWindowExW and routes WM_CLOSE to a stop question whose answer Next returns.
 */
#include "uninstall/ProgressWindow_win.h"

#include <commctrl.h>

#include "common/WideText_win.h"

namespace {

// The texts and the bar are redrawn, and messages let through, at most this often: a removal
// of many small files would otherwise spend its time drawing.
constexpr DWORD kRefreshMilliseconds = 30;
// Each control spans this width less one text line of margin on each side: with a 16-pixel line,
// 460 − 32 = 428 pixels.
constexpr int kClientWidth = 460;

// The bar keeps its position in its own window, so a test or a screen reader can ask for it
// with the progress bar's usual message.
LRESULT CALLBACK BarProcedure(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    // The position lives in GWLP_USERDATA, which is zero for a new window, so a bar never set
    // draws empty.
    switch (message) {
        case PBM_SETPOS:
            SetWindowLongPtrW(bar, GWLP_USERDATA, static_cast<LONG_PTR>(wParam));
            // FALSE: no erase, because the painting fills every pixel.
            InvalidateRect(bar, nullptr, FALSE);
            return 0;
        case PBM_GETPOS:
            return GetWindowLongPtrW(bar, GWLP_USERDATA);
        case WM_PAINT:
        case WM_PRINTCLIENT: {
            PAINTSTRUCT paint{};
            // WM_PRINTCLIENT brings its device context in wParam and has no BeginPaint/EndPaint
            // pair.
            HDC dc = message == WM_PAINT ? BeginPaint(bar, &paint) : reinterpret_cast<HDC>(wParam);
            RECT rect{};
            GetClientRect(bar, &rect);
            const LONG_PTR position = GetWindowLongPtrW(bar, GWLP_USERDATA);
            RECT done = rect;
            // The filled share is position over kRange, multiplied before dividing so small
            // positions still show: a 428-pixel bar at half of kRange fills 214 pixels.
            done.right = rect.left + static_cast<LONG>((rect.right - rect.left) * position /
                                                       ProgressCount::kRange);
            RECT rest = rect;
            rest.left = done.right;
            FillRect(dc, &done, GetSysColorBrush(COLOR_HIGHLIGHT));
            FillRect(dc, &rest, GetSysColorBrush(COLOR_WINDOW));
            // Drawn last, so the frame lies over both fills.
            FrameRect(dc, &rect, GetSysColorBrush(COLOR_BTNSHADOW));
            if (message == WM_PAINT) EndPaint(bar, &paint);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;  // the painting covers it all
    }
    return DefWindowProcW(bar, message, wParam, lParam);
}

// The bar class copies the main class but has no background brush, as it paints itself. Because of
// &&, a failure on the first class leaves the second unregistered.
bool RegisterClasses(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXW window{};
    window.cbSize = sizeof window;
    window.lpfnWndProc = procedure;
    window.hInstance = instance;
    window.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    window.lpszClassName = kProgressWindowClass;
    WNDCLASSEXW bar = window;
    bar.lpfnWndProc = BarProcedure;
    bar.hbrBackground = nullptr;
    bar.lpszClassName = kProgressBarClass;
    return RegisterClassExW(&window) && RegisterClassExW(&bar);
}

}  // namespace

// window_ is cleared on WM_NCDESTROY, so a window already destroyed is not destroyed again.
ProgressWindow::~ProgressWindow() {
    if (window_) DestroyWindow(window_);
}

bool ProgressWindow::Create(const std::wstring& caption) {
    caption_ = caption;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!RegisterClasses(instance, Procedure)) return false;
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    // When the metrics or the font cannot be had, font_ stays empty and the stock GUI font is
    // used.
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        font_.Reset(CreateFontIndirectW(&metrics.lfMessageFont));
    HFONT font = font_ ? font_.Get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    // Kept as the line height when the text metrics cannot be read; otherwise it is the font's
    // tmHeight.
    int line = 16;
    {
        ScopedDC screen(nullptr);
        ScopedSelect select(screen.Get(), font);
        TEXTMETRICW text{};
        if (GetTextMetricsW(screen.Get(), &text)) line = text.tmHeight;
    }
    const int margin = line;
    const int width = kClientWidth - 2 * margin;
    // Margins, status line, half-line gap, item line and the bar's one and a half lines: 104
    // pixels high for a 16-pixel line.
    const int clientHeight = margin + line + line / 2 + line + line + line + margin;
    // A fixed window: its close box only, which asks whether to stop.
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    RECT frame{0, 0, kClientWidth, clientHeight};
    // Grows the rectangle to the outer size for this style, so the client area keeps the computed
    // size.
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int frameWidth = frame.right - frame.left, frameHeight = frame.bottom - frame.top;
    // Centred in the work area; this is passed as the creation parameter that Procedure picks up
    // on WM_NCCREATE.
    window_ = CreateWindowExW(0, kProgressWindowClass, caption.c_str(), style,
                              work.left + (work.right - work.left - frameWidth) / 2,
                              work.top + (work.bottom - work.top - frameHeight) / 2, frameWidth,
                              frameHeight, nullptr, nullptr, instance, this);
    if (!window_) return false;
    const auto child = [&](const wchar_t* className, DWORD childStyle, int id, int y, int height) {
        HWND control = CreateWindowExW(
            0, className, L"", WS_CHILD | WS_VISIBLE | childStyle, margin, y, width, height,
            window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return control;
    };
    status_ = child(L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX, kStatusId, margin, line);
    // SS_PATHELLIPSIS shortens a long path in its middle; SS_NOPREFIX shows an ampersand in a name
    // as written.
    item_ = child(L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_PATHELLIPSIS, kItemId,
                  margin + line + line / 2, line);
    // For a 16-pixel line: status at y 16, item at 40, bar from 72 to 96.
    bar_ = child(kProgressBarClass, 0, kBarId, margin + 3 * line + line / 2, line + line / 2);
    return status_ && item_ && bar_;
}

void ProgressWindow::SetCaption(const std::wstring& caption) {
    caption_ = caption;
    if (window_) SetWindowTextW(window_, caption.c_str());
}

void ProgressWindow::Show() {
    // Only the first call shows the window and brings it forward, so later calls do not take the
    // focus again.
    if (!window_ || IsWindowVisible(window_)) return;
    ShowWindow(window_, SW_SHOWNORMAL);
    SetForegroundWindow(window_);
}

void ProgressWindow::ShowStatus(const std::wstring& status) {
    if (!window_) return;
    Show();
    Refresh(status.c_str(), {});
    PumpMessages();
}

void ProgressWindow::Begin(size_t total) {
    // With started_ false, the first Next counts as a new step and redraws at once.
    count_ = ProgressCount(total);
    started_ = false;
    if (!window_) return;
    Show();
    SendMessageW(bar_, PBM_SETPOS, 0, 0);
    UpdateWindow(window_);
    PumpMessages();
}

void ProgressWindow::Hide() const {
    if (window_) ShowWindow(window_, SW_HIDE);
}

bool ProgressWindow::Next(RemovalStep step, const std::wstring& item) {
    const bool newStep = !started_ || step != step_;
    started_ = true;
    step_ = step;
    const ULONGLONG now = GetTickCount64();
    // Between step changes, items that follow a redraw within 30 ms are not drawn.
    if (window_ && (newStep || now - lastRefresh_ >= kRefreshMilliseconds)) {
        lastRefresh_ = now;
        Refresh(Wide(StatusText(step)).c_str(), item);
        PumpMessages();
    }
    // Advanced after the redraw, so the bar shows the items finished before this one.
    count_.Advance();
    return !stop_;
}

void ProgressWindow::Refresh(const wchar_t* status, const std::wstring& item) {
    SetWindowTextW(status_, status);
    SetWindowTextW(item_, item.c_str());
    SendMessageW(bar_, PBM_SETPOS, static_cast<WPARAM>(count_.Position()), 0);
    // Drawn now: the removal holds the thread until the next refresh.
    UpdateWindow(window_);
}

void ProgressWindow::PumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void ProgressWindow::OnClose() {
    // Only while the removal runs, and one question at a time.
    if (!IsWindowVisible(window_) || asking_ || stop_) return;
    // MessageBoxW runs its own message loop, so another WM_CLOSE can arrive while it is open;
    // asking_ turns that one away.
    asking_ = true;
    const int answer = MessageBoxW(
        window_,
        L"Остановить удаление?\n\nТо, что уже удалено, не вернётся. Остальное останется на "
        L"месте вместе с программой удаления: запустите её снова, чтобы закончить.",
        caption_.c_str(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    asking_ = false;
    if (answer == IDYES) {
        stop_ = true;
        SetWindowTextW(status_, L"Остановка...");
    }
}

LRESULT CALLBACK ProgressWindow::Procedure(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) noexcept {
    ProgressWindow* self = nullptr;
    // Messages before WM_NCCREATE find no pointer and go to DefWindowProcW. window_ is set here
    // because HandleMessage uses it before CreateWindowExW returns.
    if (message == WM_NCCREATE) {
        self =
            static_cast<ProgressWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    } else {
        self = reinterpret_cast<ProgressWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    }
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    // The pointer goes with the window, so later messages and the destructor no longer use the
    // dead handle.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->window_ = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->HandleMessage(message, wParam, lParam);
}

LRESULT ProgressWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Answered without DefWindowProcW, which would destroy the window; the window lives until the
    // destructor.
    if (message == WM_CLOSE) {
        OnClose();
        return 0;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}
