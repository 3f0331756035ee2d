#include "setup/controls/Canvas_win.h"

#include "common/Unique.h"
#include "setup/controls/Control_win.h"

void Canvas::FillRect(const RECT& rect) {
    Add({rect, brushColor_, std::nullopt});
}

void Canvas::Rectangle(const RECT& rect) {
    Add({rect, brushColor_, penColor_});
}

void Canvas::Add(const Shape& shape) {
    shapes_.push_back(shape);
    if (!owner_.Handle()) return;
    ScopedDC dc(owner_.Handle());
    if (dc.Get()) Draw(dc.Get(), shapes_.back());
}

void Canvas::Clear() {
    shapes_.clear();
    owner_.Invalidate();
}

void Canvas::Replay(HDC dc) const {
    for (const Shape& shape : shapes_) Draw(dc, shape);
}

void Canvas::Draw(HDC dc, const Shape& shape) {
    UniqueBrush brush(::CreateSolidBrush(ResolveColor(shape.Fill)));
    if (!shape.Outline) {
        ::FillRect(dc, &shape.Rect, brush.Get());
        return;
    }
    UniquePen pen(::CreatePen(PS_SOLID, 1, ResolveColor(*shape.Outline)));
    ScopedSelect selectPen(dc, pen.Get());
    ScopedSelect selectBrush(dc, brush.Get());
    ::Rectangle(dc, shape.Rect.left, shape.Rect.top, shape.Rect.right, shape.Rect.bottom);
}
