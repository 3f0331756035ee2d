// Drawing surface of a panel for a bar that grows from the left edge (the installing page's
// progress bar): a rectangle from (0, 0) to (width, height), a one-pixel black outline inside it
// filled with the brush colour. Each bar covers the narrower one before it, so the canvas keeps
// only the current bar: memory and repainting cost the same however often the bar has grown.
// A narrower bar than the last leaves the rest of the old one to the panel's next repainting.
#pragma once

#include <windows.h>

#include <optional>

#include "setup/controls/Color_win.h"

class Control;

class Canvas {
public:
    explicit Canvas(Control& owner) : owner_(owner) {}

    void SetBrushColor(ScriptColor color) { brushColor_ = color; }
    // Draws the bar at once and keeps it for the owner's repainting.
    void DrawBar(int width, int height);
    // Draws the current bar, if any (the owner's painting).
    void Replay(HDC dc) const;

private:
    void Draw(HDC dc) const;

    Control& owner_;
    ScriptColor brushColor_ = SystemColor(COLOR_WINDOW);
    std::optional<SIZE> bar_;
};
