// Turns a grid of pixel colours into the horizontal runs of pixels that are not the
// transparent colour: the building blocks of the clock's window region.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// Run of consecutive non-transparent pixels StartX .. EndX - 1 in one row.
struct PixelRun {
    int32_t Row;
    int32_t StartX;
    int32_t EndX;

    friend bool operator==(const PixelRun&, const PixelRun&) = default;
};

// Calls `emit(run)` for every run, row by row from the top, left to right within a row; each
// pixel is read once, through `pixel(x, y)` (0x00BBGGRR), only for 0 <= x < width and
// 0 <= y < height. A template, so that the clock needs neither a function object nor a list.
template <typename Pixel, typename Emit>
void ForEachOpaqueRun(const Pixel& pixel, int32_t width, int32_t height, uint32_t transparent,
                      const Emit& emit) {
    for (int32_t y = 0; y < height; ++y) {
        int32_t x = 0;
        while (x < width) {
            while (x < width && pixel(x, y) == transparent) ++x;
            if (x >= width) break;
            const int32_t start = x;
            ++x;
            while (x < width && pixel(x, y) != transparent) ++x;
            emit(PixelRun{y, start, x});
            // The pixel that ended the run is transparent and already read: skip it.
            if (x < width) ++x;
        }
    }
}

// Colour of pixel (x, y) as 0x00BBGGRR; called only for 0 <= x < width, 0 <= y < height.
using PixelAccessor = std::function<uint32_t(int32_t x, int32_t y)>;

// All runs of ForEachOpaqueRun in one list.
std::vector<PixelRun> FindOpaqueRuns(const PixelAccessor& pixel, int32_t width, int32_t height,
                                     uint32_t transparent);
