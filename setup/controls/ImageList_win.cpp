/*
 * Owns an image list handle, which is destroyed together with the object. Create makes the handle
 * that the other calls use. Bitmaps are added with a mask built from a key colour, and any failure
 * to create the list, load a bitmap or add it ends the process through ReportSetupError.
 */
#include "setup/controls/ImageList_win.h"

#include "common/Unique.h"
#include "setup/controls/ErrorReport_win.h"

ImageList::~ImageList() {
    if (list_) ::ImageList_Destroy(list_);
}

void ImageList::Create(int width, int height) {
    // The list starts with room for one image and grows by one image at a time.
    list_ = ::ImageList_Create(width, height, ILC_COLORDDB | ILC_MASK, 1, 1);
    if (!list_) ReportSetupError("Cannot create image list");
}

int ImageList::AddBitmapResource(const wchar_t* name, COLORREF transparent) {
    UniqueBitmap bitmap(static_cast<HBITMAP>(
        ::LoadImageW(::GetModuleHandleW(nullptr), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (!bitmap) ReportSetupError("Cannot load bitmap resource");
    // The loaded bitmap is released when the function returns; the image list keeps its own copy
    // of the images.
    return AddBitmap(bitmap.Get(), transparent);
}

int ImageList::AddBitmap(HBITMAP bitmap, COLORREF transparent) {
    const int index = ::ImageList_AddMasked(list_, bitmap, transparent);
    if (index < 0) ReportSetupError("Cannot add bitmap to image list");
    return index;
}

int ImageList::Count() const {
    return ::ImageList_GetImageCount(list_);
}

void ImageList::Draw(int index, HDC dc, int x, int y) const {
    ::ImageList_Draw(list_, index, dc, x, y, ILD_TRANSPARENT);
}
