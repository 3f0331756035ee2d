// Drawing surface of a panel: fills with the current brush. What is drawn stays on the panel
// when it repaints, until Clear.
#pragma once

#include <windows.h>

#include <vector>

#include "setup/controls/Color_win.h"

class Control;

class Canvas {
public:
    explicit Canvas(Control& owner) : owner_(owner) {}

    void SetBrushColor(ScriptColor color) { brushColor_ = color; }
    ScriptColor BrushColor() const { return brushColor_; }
    // Fills the rectangle (client coordinates) with the current brush, at once.
    void FillRect(const RECT& rect);
    void Clear();
    // Draws everything filled since the last Clear (the owner's painting).
    void Replay(HDC dc) const;

private:
    struct Fill {
        RECT Rect;
        ScriptColor Color;
    };
    static void Draw(HDC dc, const Fill& fill);

    Control& owner_;
    ScriptColor brushColor_ = SystemColor(COLOR_WINDOW);
    std::vector<Fill> fills_;
};
