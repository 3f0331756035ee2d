#include "clock/FindOpaqueRuns.h"

std::vector<PixelRun> FindOpaqueRuns(const PixelAccessor& pixel, int32_t width, int32_t height,
                                     uint32_t transparent) {
    std::vector<PixelRun> runs;
    for (int32_t y = 0; y < height; ++y) {
        int32_t x = 0;
        while (x < width) {
            while (x < width && pixel(x, y) == transparent) ++x;
            if (x >= width) break;
            const int32_t start = x;
            ++x;
            while (x < width && pixel(x, y) != transparent) ++x;
            runs.push_back({y, start, x});
            // The pixel that ended the run is transparent and already read: skip it.
            if (x < width) ++x;
        }
    }
    return runs;
}
