/*
 * Builds a window region from a bitmap in which one colour marks holes. The bitmap is read as
 * 32-bit top-down pixels, each pixel is converted to COLORREF order, and ForEachOpaqueRun runs
 * twice: once to count runs, once to fill an RGNDATA block with one rectangle one pixel high per
 * run for ExtCreateRegion. A missing or empty bitmap, a failed read or allocation, or a fully
 * transparent picture gives an empty region.
 */
#include "clock/PictureToRegion_win.h"

#include <cstdint>

#include "clock/FindOpaqueRuns.h"

UniqueRgn PictureToRegion(HBITMAP picture, COLORREF transparent) {
    BITMAP info{};
    if (!picture || !GetObjectW(picture, sizeof info, &info) || info.bmWidth <= 0 ||
        info.bmHeight <= 0) {
        return UniqueRgn(CreateRectRgn(0, 0, 0, 0));
    }
    const int32_t width = info.bmWidth;
    const int32_t height = info.bmHeight;

    // The decoded pixels in one copy, top row first, one 32-bit BGRX value per pixel.
    UniqueHeapMemory pixelMemory(
        HeapAlloc(GetProcessHeap(), 0, static_cast<size_t>(width) * height * sizeof(uint32_t)));
    const auto* pixels = static_cast<const uint32_t*>(pixelMemory.Get());
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    // A negative height asks for rows top first, matching the y order of ForEachOpaqueRun.
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    ScopedDC screen(nullptr);
    if (!pixels ||
        !GetDIBits(screen.Get(), picture, 0, height, pixelMemory.Get(), &format, DIB_RGB_COLORS)) {
        return UniqueRgn(CreateRectRgn(0, 0, 0, 0));
    }
    const auto pixel = [&](int32_t x, int32_t y) {
        const uint32_t bgrx = pixels[static_cast<size_t>(y) * width + x];
        // A 32-bit DIB pixel reads as 0x00RRGGBB, and swapping red and blue gives 0x00BBGGRR. A
        // pure blue 0x000000FF becomes 0x00FF0000, which is RGB(0, 0, 255).
        return ((bgrx >> 16) & 0xFF) | (bgrx & 0xFF00) | ((bgrx & 0xFF) << 16);
    };

    // One region from all run rectangles at once instead of one union per run: a first pass
    // counts the runs, the second writes them.
    DWORD count = 0;
    ForEachOpaqueRun(pixel, width, height, transparent, [&](const PixelRun&) { ++count; });
    if (count == 0) return UniqueRgn(CreateRectRgn(0, 0, 0, 0));
    // The header, then one RECT per run: 1000 runs take 32 + 16000 bytes.
    const DWORD bytes = sizeof(RGNDATAHEADER) + count * sizeof(RECT);
    UniqueHeapMemory buffer(HeapAlloc(GetProcessHeap(), 0, bytes));
    auto* data = static_cast<RGNDATA*>(buffer.Get());
    if (!data) return UniqueRgn(CreateRectRgn(0, 0, 0, 0));
    data->rdh.dwSize = sizeof data->rdh;
    data->rdh.iType = RDH_RECTANGLES;
    data->rdh.nCount = count;
    data->rdh.nRgnSize = count * sizeof(RECT);
    // Starts inverted, so the first run's edges replace every side of the bound.
    data->rdh.rcBound = {width, height, 0, 0};
    auto* rects = reinterpret_cast<RECT*>(data->Buffer);
    ForEachOpaqueRun(pixel, width, height, transparent, [&](const PixelRun& run) {
        *rects++ = {run.StartX, run.Row, run.EndX, run.Row + 1};
        RECT& bound = data->rdh.rcBound;
        if (run.StartX < bound.left) bound.left = run.StartX;
        if (run.Row < bound.top) bound.top = run.Row;
        if (run.EndX > bound.right) bound.right = run.EndX;
        if (run.Row + 1 > bound.bottom) bound.bottom = run.Row + 1;
    });
    return UniqueRgn(ExtCreateRegion(nullptr, bytes, data));
}
