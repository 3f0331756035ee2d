// Picture: one image of an image list on a transparent background.
#pragma once

#include "setup/controls/ImageList_win.h"
#include "setup/controls/WindowBase_win.h"

class Picture : public WindowBase {
public:
    void Create(Control& parent, int x, int y, int width, int height);
    void SetImage(const ImageList& images, int index);
    void Paint(HDC dc, const RECT& dirty) override;

private:
    const ImageList* images_ = nullptr;
    int index_ = -1;
};
