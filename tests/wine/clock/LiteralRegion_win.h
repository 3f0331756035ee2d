// The skin region built the plain way: one GetPixel per pixel on a DC holding the bitmap and
// one CreateRectRgn + CombineRgn(RGN_OR) per run. The reference the clock's region must equal.
#pragma once

#include "clock/FindOpaqueRuns.h"
#include "common/Unique.h"

inline UniqueRgn LiteralPictureToRegion(HBITMAP picture, COLORREF transparent) {
    UniqueRgn result(CreateRectRgn(0, 0, 0, 0));
    BITMAP info{};
    GetObjectW(picture, sizeof info, &info);
    UniqueMemDC dc(CreateCompatibleDC(nullptr));
    ScopedSelect select(dc.Get(), picture);
    const auto pixel = [&](int32_t x, int32_t y) {
        return static_cast<uint32_t>(GetPixel(dc.Get(), x, y));
    };
    for (const PixelRun& run : FindOpaqueRuns(pixel, info.bmWidth, info.bmHeight, transparent)) {
        UniqueRgn rect(CreateRectRgn(run.StartX, run.Row, run.EndX, run.Row + 1));
        CombineRgn(result.Get(), result.Get(), rect.Get(), RGN_OR);
    }
    return result;
}

// The skin as the build draws it, from the clock's build folder.
inline UniqueBitmap LoadSkinFile(const wchar_t* path) {
    return UniqueBitmap(static_cast<HBITMAP>(
        LoadImageW(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
}
