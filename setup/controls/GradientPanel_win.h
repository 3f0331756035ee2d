// Panel that paints itself with a colour gradient: vertical (top to bottom) or horizontal
// (left to right) in one-pixel lines, or diamonds spreading from the top-left corner.
#pragma once

#include <functional>

#include "setup/controls/WindowBase_win.h"

enum class GradientStyle { Vertical, Horizontal, Diamond };

class GradientPanel : public WindowBase {
public:
    // border: a one-pixel frame around the gradient.
    void Create(Control& parent, int x, int y, int width, int height, bool border = false);
    void SetColors(ScriptColor first, ScriptColor second);
    ScriptColor FirstColor() const { return first_; }
    ScriptColor SecondColor() const { return second_; }
    void SetStyle(GradientStyle style);
    GradientStyle Style() const { return style_; }
    void Paint(HDC dc, const RECT& dirty) override;

    std::function<void()> onClick;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void PaintLines(HDC dc, const RECT& client, COLORREF first, COLORREF second);
    void PaintDiamonds(HDC dc, const RECT& client, COLORREF first, COLORREF second);

    ScriptColor first_ = RgbColor(0x000000);
    ScriptColor second_ = RgbColor(0xFFFFFF);
    GradientStyle style_ = GradientStyle::Vertical;
    bool pressed_ = false;
};
