// Image list: images of one size in the display's colour depth, each with a mask.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

class ImageList {
public:
    ImageList() = default;
    ImageList(const ImageList&) = delete;
    ImageList& operator=(const ImageList&) = delete;
    ~ImageList();

    void Create(int width, int height);
    // Adds a bitmap resource of the program's own file; pixels of the transparent colour
    // become the mask. Returns the index of the first image added.
    int AddBitmapResource(const wchar_t* name, COLORREF transparent);
    int AddBitmap(HBITMAP bitmap, COLORREF transparent);
    int Count() const;
    void Draw(int index, HDC dc, int x, int y) const;
    HIMAGELIST Handle() const { return list_; }

private:
    HIMAGELIST list_ = nullptr;
};
