/*
 * Shows one image of an image list over what the parent paints behind it; SetImage stores the list
 * and index and repaints.
 */
#include "setup/controls/Picture_win.h"

void Picture::Create(Control& parent, int x, int y, int width, int height) {
    CreateWindowHandle(parent.Handle(), L"SetupPicture", L"",
                       WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, x, y, width, height);
}

void Picture::SetImage(const ImageList& images, int index) {
    images_ = &images;
    index_ = index;
    Invalidate();
}

void Picture::Paint(HDC dc, const RECT& /*dirty*/) {
    PaintParentBackground(dc);
    // Index -1, the start value, draws only the background; the list is only pointed to, so it has
    // to outlive this picture.
    if (images_ && index_ >= 0) images_->Draw(index_, dc, 0, 0);
}
