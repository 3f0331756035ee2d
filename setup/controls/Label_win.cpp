/*
 * Implements a self-painted label. It measures its text with its own font on a screen DC and
 * resizes to fit whenever the text, the font, the auto-size setting or the enabled state changes,
 * invalidating the part of the parent it used to cover. Painting starts with PaintParentBackground
 * and then draws the text, or two offset copies in system colours while the label is disabled.
 * WM_SETTEXT goes to the base handler before the label resizes, so the new text is the one
 * measured.
 */
#include "setup/controls/Label_win.h"

namespace {

// Measuring and drawing share this format, so the computed size matches what Paint draws.
constexpr UINT kTextFormat = DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP;

}  // namespace

void Label::Create(Control& parent, int x, int y, std::string_view text) {
    CreateWindowHandle(parent.Handle(), L"SetupLabel", L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                       0, x, y, 0, 0);
    SetText(text);
}

void Label::SetFont(const FontSpec& font) {
    WindowBase::SetFont(font);
    FitToText();
}

void Label::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    FitToText();
}

void Label::FitToText() {
    if (autoSize_) {
        ScopedDC screen(nullptr);
        ScopedSelect font(screen.Get(), Font());
        const std::wstring text = WideText();
        RECT extent{0, 0, 0, 0};
        ::DrawTextW(screen.Get(), text.c_str(), static_cast<int>(text.size()), &extent,
                    kTextFormat | DT_CALCRECT);
        // The greyed look draws a second copy one pixel down and right.
        const int width = extent.right + (IsEnabled() ? 0 : 1);
        // For example, text measuring 50 by 13 gives 50 by 13 while enabled and 51 by 14 while
        // disabled.
        const int height = extent.bottom + (IsEnabled() ? 0 : 1);
        // The parent is invalidated and the label resized only when the size really changes.
        if (width != Width() || height != Height()) {
            // Whatever the old text covered on the parent shows again.
            const RECT old = Bounds();
            ::InvalidateRect(::GetParent(Handle()), &old, TRUE);
            SetSize(width, height);
        }
    }
    // Repaints even when the size stays the same, since the text, font or state may have changed.
    Invalidate();
}

void Label::Paint(HDC dc, const RECT& /*dirty*/) {
    PaintParentBackground(dc);
    RECT client{};
    ::GetClientRect(Handle(), &client);
    const std::wstring text = WideText();
    ScopedSelect font(dc, Font());
    ::SetBkMode(dc, TRANSPARENT);
    if (IsEnabled()) {
        ::SetTextColor(dc, TextColor());
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &client, kTextFormat);
        return;
    }
    // Greyed as the system draws disabled text: a highlight copy under a shadow copy.
    RECT shifted = client;
    ::OffsetRect(&shifted, 1, 1);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &shifted, kTextFormat);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNSHADOW));
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &client, kTextFormat);
}

LRESULT Label::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCHITTEST:
            // Lets mouse hits pass to the window beneath in the same thread.
            return HTTRANSPARENT;
        case WM_ENABLE:
            // Disabling adds a pixel each way for the offset copy, so the size has to follow the
            // enabled state.
            FitToText();
            break;
        case WM_SETTEXT: {
            const LRESULT result = WindowBase::HandleMessage(message, wParam, lParam);
            FitToText();
            return result;
        }
    }
    return WindowBase::HandleMessage(message, wParam, lParam);
}
