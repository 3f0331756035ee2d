// Twips (1/1440 inch), the unit of every position and size of the clock, to pixels.
#pragma once

#include <cstdint>

// Nearest whole number, halves to the even neighbour (398.5 -> 398, 399.5 -> 400).
double RoundHalfEven(double value);

// twips / twipsPerPixel rounded half to even: with 15 twips per pixel 5977.5 -> 398.
int32_t TwipsToPixels(double twips, double twipsPerPixel);

// A pointer position in twips kept as a 16-bit anchor, rounded half to even.
int16_t ToAnchor(double twips);
