#include "clock/Twips.h"

#include <algorithm>
#include <cmath>
#include <limits>

double RoundHalfEven(double value) {
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction < 0.5) return floor;
    if (fraction > 0.5) return floor + 1;
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

int32_t TwipsToPixels(double twips, double twipsPerPixel) {
    // A stored position may read as any float ("1E+30"): clamp before the cast, which would
    // be undefined out of range, to the coordinates the window system can hold.
    const double pixels = RoundHalfEven(twips / twipsPerPixel);
    if (std::isnan(pixels)) return 0;
    return static_cast<int32_t>(std::clamp(pixels, static_cast<double>(kMinCoordinate),
                                           static_cast<double>(kMaxCoordinate)));
}

int16_t ToAnchor(double twips) {
    // Anchors are taken inside the skin picture, far within 16 bits; clamp rather than wrap.
    const double rounded = RoundHalfEven(twips);
    constexpr double kMin = std::numeric_limits<int16_t>::min();
    constexpr double kMax = std::numeric_limits<int16_t>::max();
    return static_cast<int16_t>(rounded < kMin ? kMin : rounded > kMax ? kMax : rounded);
}
