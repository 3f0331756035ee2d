// Drawing surface of a panel: an outline (pen) and a fill (brush) colour, and the shapes drawn
// with them. What is drawn stays on the panel when it repaints, until Clear.
#pragma once

#include <windows.h>

#include <optional>
#include <vector>

#include "setup/controls/Color_win.h"

class Control;

class Canvas {
public:
    explicit Canvas(Control& owner) : owner_(owner) {}

    void SetBrushColor(ScriptColor color) { brushColor_ = color; }
    ScriptColor BrushColor() const { return brushColor_; }
    void SetPenColor(ScriptColor color) { penColor_ = color; }
    ScriptColor PenColor() const { return penColor_; }
    // Fills the rectangle (client coordinates) with the current brush, at once.
    void FillRect(const RECT& rect);
    // The rectangle with a one-pixel outline in the current pen colour, inside it, and filled
    // with the current brush, at once.
    void Rectangle(const RECT& rect);
    void Clear();
    // Draws everything since the last Clear (the owner's painting).
    void Replay(HDC dc) const;

private:
    struct Shape {
        RECT Rect;
        ScriptColor Fill;
        std::optional<ScriptColor> Outline;
    };
    void Add(const Shape& shape);
    static void Draw(HDC dc, const Shape& shape);

    Control& owner_;
    ScriptColor brushColor_ = SystemColor(COLOR_WINDOW);
    ScriptColor penColor_ = RgbColor(0x000000);
    std::vector<Shape> shapes_;
};
