#include "setup/controls/GradientPanel_win.h"

#include "setup/controls/GradientColors.h"
#include "setup/controls/MouseClick_win.h"

void GradientPanel::Create(Control& parent, int x, int y, int width, int height, bool border) {
    CreateWindowHandle(
        parent.Handle(), L"SetupGradientPanel", L"",
        WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (border ? WS_BORDER : 0),
        WS_EX_CONTROLPARENT, x, y, width, height);
}

void GradientPanel::SetColors(ScriptColor first, ScriptColor second) {
    first_ = first;
    second_ = second;
    Invalidate();
}

void GradientPanel::SetStyle(GradientStyle style) {
    style_ = style;
    Invalidate();
}

void GradientPanel::Paint(HDC dc, const RECT& /*dirty*/) {
    RECT client{};
    ::GetClientRect(Handle(), &client);
    // System colours are looked up now, so the panel follows the current scheme.
    const COLORREF first = ResolveColor(first_);
    const COLORREF second = ResolveColor(second_);
    if (style_ == GradientStyle::Diamond) {
        PaintDiamonds(dc, client, first, second);
    } else {
        PaintLines(dc, client, first, second);
    }
}

void GradientPanel::PaintLines(HDC dc, const RECT& client, COLORREF first, COLORREF second) {
    const bool vertical = style_ == GradientStyle::Vertical;
    const int lines = vertical ? client.bottom : client.right;
    for (int i = 0; i < lines; ++i) {
        const RECT line =
            vertical ? RECT{0, i, client.right, i + 1} : RECT{i, 0, i + 1, client.bottom};
        // SetBkColor + ExtTextOut fills a rectangle in one colour without a brush per line.
        ::SetBkColor(dc, GradientStepColor(first, second, i, lines));
        ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &line, nullptr, 0, nullptr);
    }
}

void GradientPanel::PaintDiamonds(HDC dc, const RECT& client, COLORREF first, COLORREF second) {
    // From the largest diamond inward: each smaller one covers the middle of the one before,
    // so every pixel ends in the colour of the smallest diamond that holds it.
    ::FillRect(dc, &client, BackgroundBrush());
    ScopedSelect noPen(dc, ::GetStockObject(NULL_PEN));
    ScopedSelect brush(dc, ::GetStockObject(DC_BRUSH));
    for (int step = kDiamondSteps - 1; step >= 0; --step) {
        const int halfWidth = DiamondHalfExtent(client.right, step);
        const int halfHeight = DiamondHalfExtent(client.bottom, step);
        const POINT corners[4] = {
            {halfWidth, 0}, {0, halfHeight}, {-halfWidth, 0}, {0, -halfHeight}};
        ::SetDCBrushColor(dc, GradientStepColor(first, second, step, kDiamondSteps));
        ::Polygon(dc, corners, 4);
    }
}

LRESULT GradientPanel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (TrackClick(Handle(), message, lParam, pressed_) && onClick) onClick();
    return WindowBase::HandleMessage(message, wParam, lParam);
}
