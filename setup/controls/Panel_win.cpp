/*
 * Creates a child window of the panel class with an optional static edge. It paints its background
 * and then its canvas on top, and turns a press and release inside it into onClick while still
 * passing every message on.
 */
#include "setup/controls/Panel_win.h"

#include "setup/controls/MouseClick_win.h"

void Panel::Create(Control& parent, int x, int y, int width, int height, PanelEdge edge) {
    CreateWindowHandle(parent.Handle(), L"SetupPanel", L"",
                       WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                       WS_EX_CONTROLPARENT | (edge == PanelEdge::Sunken ? WS_EX_STATICEDGE : 0), x,
                       y, width, height);
}

void Panel::Paint(HDC dc, const RECT& dirty) {
    WindowBase::Paint(dc, dirty);
    canvas_.Replay(dc);
}

LRESULT Panel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // TrackClick sees every message, and the base handles each one afterwards, click or not.
    if (TrackClick(Handle(), message, lParam, pressed_) && onClick) onClick();
    return WindowBase::HandleMessage(message, wParam, lParam);
}
