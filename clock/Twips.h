// Twips (1/1440 inch), the unit of every position and size of the clock, to pixels.
#pragma once

#include <cstdint>

// Nearest whole number, halves to the even neighbour (398.5 -> 398, 399.5 -> 400).
double RoundHalfEven(double value);

// The range of a window's screen position: it travels in 16 bits (WM_MOVE, pointer messages).
inline constexpr int32_t kMinCoordinate = -32768;
inline constexpr int32_t kMaxCoordinate = 32767;

// twips / twipsPerPixel rounded half to even: with 15 twips per pixel 5977.5 -> 398. Results
// outside the coordinate range are clamped to it; NaN gives 0.
int32_t TwipsToPixels(double twips, double twipsPerPixel);

// A pointer position in twips kept as a 16-bit anchor, rounded half to even.
int16_t ToAnchor(double twips);
