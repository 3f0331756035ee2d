#include "clock/PictureToRegion_win.h"

#include <cstdint>
#include <vector>

#include "clock/FindOpaqueRuns.h"

UniqueRgn PictureToRegion(HBITMAP picture, COLORREF transparent) {
    BITMAP info{};
    if (!picture || !GetObjectW(picture, sizeof info, &info))
        return UniqueRgn(CreateRectRgn(0, 0, 0, 0));
    const int32_t width = info.bmWidth;
    const int32_t height = info.bmHeight;

    // The decoded pixels in one copy, top row first, one 32-bit BGRX value per pixel.
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    ScopedDC screen(nullptr);
    if (!pixels.empty() &&
        !GetDIBits(screen.Get(), picture, 0, height, pixels.data(), &format, DIB_RGB_COLORS)) {
        return UniqueRgn(CreateRectRgn(0, 0, 0, 0));
    }

    const auto runs = FindOpaqueRuns(
        [&](int32_t x, int32_t y) {
            const uint32_t bgrx = pixels[static_cast<size_t>(y) * width + x];
            return ((bgrx >> 16) & 0xFF) | (bgrx & 0xFF00) | ((bgrx & 0xFF) << 16);
        },
        width, height, transparent);
    if (runs.empty()) return UniqueRgn(CreateRectRgn(0, 0, 0, 0));

    // One region from all run rectangles at once instead of one union per run.
    std::vector<uint8_t> buffer(sizeof(RGNDATAHEADER) + runs.size() * sizeof(RECT));
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    data->rdh.dwSize = sizeof data->rdh;
    data->rdh.iType = RDH_RECTANGLES;
    data->rdh.nCount = static_cast<DWORD>(runs.size());
    data->rdh.nRgnSize = static_cast<DWORD>(runs.size() * sizeof(RECT));
    data->rdh.rcBound = {width, height, 0, 0};
    auto* rects = reinterpret_cast<RECT*>(data->Buffer);
    for (size_t i = 0; i < runs.size(); ++i) {
        const PixelRun& run = runs[i];
        rects[i] = {run.StartX, run.Row, run.EndX, run.Row + 1};
        RECT& bound = data->rdh.rcBound;
        if (run.StartX < bound.left) bound.left = run.StartX;
        if (run.Row < bound.top) bound.top = run.Row;
        if (run.EndX > bound.right) bound.right = run.EndX;
        if (run.Row + 1 > bound.bottom) bound.bottom = run.Row + 1;
    }
    return UniqueRgn(ExtCreateRegion(nullptr, static_cast<DWORD>(buffer.size()), data));
}
