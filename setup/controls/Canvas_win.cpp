#include "setup/controls/Canvas_win.h"

#include "common/Unique.h"
#include "setup/controls/Control_win.h"

void Canvas::DrawBar(int width, int height) {
    const std::optional<SIZE> before = bar_;
    bar_ = SIZE{width, height};
    if (!owner_.Handle()) return;
    // A bar running back (an installation undoing itself) does not cover the wider one before
    // it: the panel repaints its own background where that one was.
    if (before && before->cx > width) {
        const RECT uncovered{width, 0, before->cx, before->cy};
        ::InvalidateRect(owner_.Handle(), &uncovered, TRUE);
    }
    ScopedDC dc(owner_.Handle());
    if (dc.Get()) Draw(dc.Get());
}

void Canvas::Replay(HDC dc) const {
    if (bar_) Draw(dc);
}

void Canvas::Draw(HDC dc) const {
    UniqueBrush brush(::CreateSolidBrush(ResolveColor(brushColor_)));
    UniquePen pen(::CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
    ScopedSelect selectPen(dc, pen.Get());
    ScopedSelect selectBrush(dc, brush.Get());
    ::Rectangle(dc, 0, 0, bar_->cx, bar_->cy);
}
