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

// Colour of pixel (x, y) as 0x00BBGGRR; called only for 0 <= x < width, 0 <= y < height.
using PixelAccessor = std::function<uint32_t(int32_t x, int32_t y)>;

// Runs row by row from the top, left to right within a row; each pixel is read once.
std::vector<PixelRun> FindOpaqueRuns(const PixelAccessor& pixel, int32_t width, int32_t height,
                                     uint32_t transparent);
