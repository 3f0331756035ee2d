#include "setup/controls/Canvas_win.h"

#include "common/Unique.h"
#include "setup/controls/Control_win.h"

void Canvas::FillRect(const RECT& rect) {
    fills_.push_back({rect, brushColor_});
    if (!owner_.Handle()) return;
    ScopedDC dc(owner_.Handle());
    if (dc.Get()) Draw(dc.Get(), fills_.back());
}

void Canvas::Clear() {
    fills_.clear();
    owner_.Invalidate();
}

void Canvas::Replay(HDC dc) const {
    for (const Fill& fill : fills_) Draw(dc, fill);
}

void Canvas::Draw(HDC dc, const Fill& fill) {
    UniqueBrush brush(::CreateSolidBrush(ResolveColor(fill.Color)));
    ::FillRect(dc, &fill.Rect, brush.Get());
}
