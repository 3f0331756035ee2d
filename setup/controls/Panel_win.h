// Panel: a rectangle that holds other controls, with no edge or a sunken edge, in its own
// background colour or its parent's.
#pragma once

#include <functional>

#include "setup/controls/Canvas_win.h"
#include "setup/controls/WindowBase_win.h"

enum class PanelEdge { None, Sunken };

class Panel : public WindowBase {
public:
    void Create(Control& parent, int x, int y, int width, int height,
                PanelEdge edge = PanelEdge::None);
    Canvas& GetCanvas() { return canvas_; }
    void Paint(HDC dc, const RECT& dirty) override;

    std::function<void()> onClick;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    Canvas canvas_{*this};
    bool pressed_ = false;
};
