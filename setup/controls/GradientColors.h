// The colour steps of the gradient panels, on 0x00BBGGRR values.
#pragma once

#include <cstdint>

// Line (or step) i of n running from first towards second: per channel
// first + i * (second - first) / n, the division truncating. Line 0 is the first colour;
// the last line stops just short of the second.
uint32_t GradientStepColor(uint32_t first, uint32_t second, int i, int n);

// The diamond style paints this many diamonds, centred on the panel's top-left corner.
constexpr int kDiamondSteps = 256;
// Half-width (or half-height) of diamond step 0..255 on a panel side of the given length: the
// first spans a 128th of the side, the last twice the side, so it covers the far corner.
int DiamondHalfExtent(int extent, int step);
