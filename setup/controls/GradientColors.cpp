/*
 * Computes per-channel linear blends and diamond sizes for the gradient panels, using 64-bit
 * intermediate products.
 */
#include "setup/controls/GradientColors.h"

#include <algorithm>

uint32_t GradientStepColor(uint32_t first, uint32_t second, int i, int n) {
    // With n of zero or less, returns the first colour without dividing.
    if (n <= 0) return first;
    uint32_t color = 0;
    // Shifts 0, 8 and 16 select red, green and blue; the top byte stays zero.
    for (int shift = 0; shift <= 16; shift += 8) {
        const int from = static_cast<int>((first >> shift) & 0xFF);
        const int to = static_cast<int>((second >> shift) & 0xFF);
        // 64-bit product: a line index can be as large as a screen side.
        const int channel = from + static_cast<int>(int64_t{i} * (to - from) / n);
        color |= static_cast<uint32_t>(channel & 0xFF) << shift;
    }
    return color;
}

int DiamondHalfExtent(int extent, int step) {
    // On a 256-pixel side, step 0 gives 2 and step 255 gives 512; on a 100-pixel side, step 0
    // computes 0 and is raised to 1.
    return std::max(1, static_cast<int>(int64_t{step + 1} * extent / 128));
}
