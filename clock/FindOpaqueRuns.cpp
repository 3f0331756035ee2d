/*
 * Collects every run ForEachOpaqueRun emits into one vector, in the order emitted: row by row from
 * the top.
 */
#include "clock/FindOpaqueRuns.h"

std::vector<PixelRun> FindOpaqueRuns(const PixelAccessor& pixel, int32_t width, int32_t height,
                                     uint32_t transparent) {
    std::vector<PixelRun> runs;
    ForEachOpaqueRun(pixel, width, height, transparent,
                     [&](const PixelRun& run) { runs.push_back(run); });
    return runs;
}
