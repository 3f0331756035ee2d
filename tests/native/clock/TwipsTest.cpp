/*
 * Pins the conversions from twips to window pixels and to 16-bit anchors. TwipsToPixels divides by
 * the twips per pixel, rounds exact halves to the even neighbour, clamps to the signed 16-bit
 * range, and turns NaN into 0. ToAnchor rounds the same way and saturates at the int16_t limits.
 */
#include <gtest/gtest.h>

#include <limits>

#include "clock/Twips.h"

TEST(Twips, ToPixelsRoundsHalvesToEven) {
    struct Case {
        double twips;
        double twipsPerPixel;
        int32_t pixels;
    } cases[] = {
        {5977.5, 15, 398},  // 398.5
        {5992.5, 15, 400},  // 399.5
        {5970, 15, 398},   {5610, 15, 374}, {1312, 15, 87},  {5370, 15, 358},
        {4050, 15, 270},   {-150, 15, -10}, {-7.5, 15, 0},   {-22.5, 15, -2},
        {7.5, 15, 0},      {22.5, 15, 2},   {7485, 12, 624}, {7.6, 15, 1},
    };
    // 5977.5 / 15 = 398.5 gives 398 and 5992.5 / 15 = 399.5 gives 400, so halves go to the even
    // integer; 7.6 / 15 is just over a half and gives 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.twips << " twips at " << c.twipsPerPixel);
        EXPECT_EQ(TwipsToPixels(c.twips, c.twipsPerPixel), c.pixels);
    }
}

TEST(Twips, AnchorsRoundHalvesToEvenAndStayIn16Bits) {
    struct Case {
        double twips;
        int16_t anchor;
    } cases[] = {
        {0.5, 0}, {1.5, 2},     {2.5, 2},       {-2.5, -2},
        {2.4, 2}, {5865, 5865}, {40000, 32767}, {-40000, -32768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.twips);
        EXPECT_EQ(ToAnchor(c.twips), c.anchor);
    }
}

// A stored "Left" of "1E+30" reached the float-to-int cast unclamped, which is undefined and
// put the clock at the wrong edge of the screen; every number now gives a window position.
TEST(Twips, ToPixelsClampsToTheWindowCoordinates) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    struct Case {
        double twips;
        int32_t pixels;
    } cases[] = {
        {491505, 32767},
        {491520, 32767},
        {-491520, -32768},
        {-491535, -32768},
        {1e30, 32767},
        {-1e30, -32768},
        {std::numeric_limits<float>::max(), 32767},
        {kInfinity, 32767},
        {-kInfinity, -32768},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    // At 15 twips per pixel, 32767 pixels is 491505 twips, so 491520 (32768 pixels) already
    // clamps, while -491520 is exactly -32768.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.twips);
        EXPECT_EQ(TwipsToPixels(c.twips, 15), c.pixels);
    }
}
