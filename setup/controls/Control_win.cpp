/*
 * Ties each Control object to its window through a window property that holds the object's
 * pointer, so FromHandle can find the object from any handle; Attach sets the property and Detach
 * removes it. Geometry, visibility, text and font calls pass straight to Win32 on the handle.
 * Colours are kept as optional script colours and resolved only when asked: first the control's
 * own, then its kind's default, then the parent control's, then the button-face colour.
 * OnControlColor loads the resolved colours into the DC for the parent's WM_CTLCOLOR* handling.
 */
#include "setup/controls/Control_win.h"

#include "setup/controls/ErrorReport_win.h"

namespace {

const wchar_t kControlProperty[] = L"BrisomelSetupControl";

// Child-window ids above IDOK and IDCANCEL, unique for the process.
HMENU NextChildId() {
    // The first child gets 100 and each later one the next number; ids are never handed back when
    // windows are destroyed.
    static UINT_PTR next = 100;
    return reinterpret_cast<HMENU>(next++);
}

}  // namespace

Control::~Control() {
    // The window is destroyed only while this object still owns it. Detach comes first, so any
    // message sent during DestroyWindow finds no object through FromHandle, since this object's
    // derived part is already gone.
    if (hwnd_ && ::IsWindow(hwnd_) && FromHandle(hwnd_) == this) {
        HWND window = hwnd_;
        Detach();
        ::DestroyWindow(window);
    }
}

void Control::Destroy() {
    HWND window = hwnd_;
    if (!window) return;
    ::DestroyWindow(window);
    // Our own classes let go at WM_NCDESTROY; the system's classes have no such hook.
    if (hwnd_ == window) Detach();
}

Control* Control::FromHandle(HWND window) noexcept {
    if (!window) return nullptr;
    return static_cast<Control*>(::GetPropW(window, kControlProperty));
}

void Control::Attach(HWND window) noexcept {
    hwnd_ = window;
    ::SetPropW(window, kControlProperty, this);
}

void Control::Detach() noexcept {
    if (hwnd_) ::RemovePropW(hwnd_, kControlProperty);
    hwnd_ = nullptr;
}

void Control::CreateHandle(HWND parent, const wchar_t* className, std::wstring_view text,
                           DWORD style, DWORD exStyle, int x, int y, int width, int height,
                           void* createParam) {
    const std::wstring caption(text);
    // Only child windows get an id, which travels in the menu parameter.
    HMENU id = (style & WS_CHILD) ? NextChildId() : nullptr;
    HWND window = ::CreateWindowExW(exStyle, className, caption.c_str(), style, x, y, width, height,
                                    parent, id, ::GetModuleHandleW(nullptr), createParam);
    // ReportSetupError does not return, so window is non-null from here on.
    if (!window) ReportSetupError("Cannot create window");
    // Attaches only while hwnd_ is still null, so a handle set during creation is kept.
    if (!hwnd_) Attach(window);
    // Without a font of its own, the new window gets the shared default font; no redraw is needed
    // because nothing has been painted yet.
    if (!font_) ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(DefaultFont()), FALSE);
}

void Control::SetId(int id) {
    ::SetWindowLongPtrW(hwnd_, GWLP_ID, id);
}

Control* Control::ParentControl() const {
    return FromHandle(::GetAncestor(hwnd_, GA_PARENT));
}

void Control::SetBounds(int x, int y, int width, int height) {
    ::SetWindowPos(hwnd_, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Control::SetPosition(int x, int y) {
    ::SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Control::SetSize(int width, int height) {
    ::SetWindowPos(hwnd_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT Control::Bounds() const {
    RECT rect{};
    ::GetWindowRect(hwnd_, &rect);
    // GetWindowRect gives screen coordinates. For a child, both corners are mapped into the
    // parent's client area; a top-level window keeps its screen coordinates.
    if (::GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_CHILD) {
        ::MapWindowPoints(HWND_DESKTOP, ::GetParent(hwnd_), reinterpret_cast<POINT*>(&rect), 2);
    }
    return rect;
}

int Control::Width() const {
    const RECT rect = Bounds();
    return rect.right - rect.left;
}

int Control::Height() const {
    const RECT rect = Bounds();
    return rect.bottom - rect.top;
}

SIZE Control::ClientSize() const {
    RECT rect{};
    ::GetClientRect(hwnd_, &rect);
    // The client rectangle always starts at (0, 0), so right and bottom are the width and height.
    return {rect.right, rect.bottom};
}

void Control::SetVisible(bool visible) {
    if (IsVisible() == visible) return;
    ::ShowWindow(hwnd_, visible ? SW_SHOW : SW_HIDE);
}

bool Control::IsVisible() const {
    return (::GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0;
}

void Control::SetEnabled(bool enabled) {
    ::EnableWindow(hwnd_, enabled);
    // Repaints the control so it is drawn in its new state.
    Invalidate();
}

bool Control::IsEnabled() const {
    return ::IsWindowEnabled(hwnd_) != FALSE;
}

void Control::Focus() {
    ::SetFocus(hwnd_);
}

void Control::SetText(std::string_view cp1251) {
    ::SetWindowTextW(hwnd_, WidenCp1251(cp1251).c_str());
}

std::wstring Control::WideText() const {
    // Leaves room for the terminating null, then trims to the count GetWindowTextW reports, so an
    // empty text or a failed call gives an empty string.
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(hwnd_)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(::GetWindowTextW(hwnd_, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::string Control::Text() const {
    return Narrow(WideText());
}

void Control::SetFont(const FontSpec& font) {
    // A failed creation ends the process, so font_ is only ever replaced by a valid font.
    UniqueFont created = CreateFontFrom(font);
    if (!created) ReportSetupError("Cannot create font");
    font_ = std::move(created);
    ::SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), TRUE);
}

HFONT Control::Font() const {
    return font_ ? font_.Get() : DefaultFont();
}

void Control::SetTextColor(ScriptColor color) {
    textColor_ = color;
    Invalidate();
}

COLORREF Control::TextColor() const {
    return ResolveColor(textColor_.value_or(SystemColor(COLOR_WINDOWTEXT)));
}

void Control::SetBackground(ScriptColor color) {
    background_ = color;
    // Only a fixed colour gets a brush of its own; a system colour uses the system's brush, which
    // BackgroundBrush looks up at paint time.
    backgroundBrush_.Reset(color.IsSystem ? nullptr : ::CreateSolidBrush(color.Value));
    Invalidate();
}

COLORREF Control::BackgroundColor() const {
    // Lookup order: the own colour, then the kind's default, then the parent control's colour
    // (recursively up the chain), then button face when there is no parent control.
    if (background_) return ResolveColor(*background_);
    if (const auto own = DefaultBackground()) return ResolveColor(*own);
    if (const Control* parent = ParentControl()) return parent->BackgroundColor();
    return ::GetSysColor(COLOR_BTNFACE);
}

// Follows the same order as BackgroundColor, so the brush matches the colour set on the DC.
HBRUSH Control::BackgroundBrush() const {
    if (background_) {
        return background_->IsSystem
                   ? ::GetSysColorBrush(static_cast<int>(background_->Value & 0xFF))
                   : backgroundBrush_.Get();
    }
    if (const auto own = DefaultBackground()) {
        // Defaults are system colours, whose brushes the system owns.
        return ::GetSysColorBrush(static_cast<int>(own->Value & 0xFF));
    }
    if (const Control* parent = ParentControl()) return parent->BackgroundBrush();
    return ::GetSysColorBrush(COLOR_BTNFACE);
}

void Control::Invalidate() {
    if (hwnd_) ::InvalidateRect(hwnd_, nullptr, TRUE);
}

// Sets the text colour and the background behind opaque text, and returns the brush the system
// fills the rest of the control with.
HBRUSH Control::OnControlColor(HDC dc) {
    ::SetTextColor(dc, TextColor());
    ::SetBkColor(dc, BackgroundColor());
    return BackgroundBrush();
}
