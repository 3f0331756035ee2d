// The gradient panels' colour steps and diamond sizes.
#include <gtest/gtest.h>

#include <cstdint>

#include "setup/controls/GradientColors.h"

// Each channel is first + (second - first) * i / n truncated toward zero. Black to white at 57 of
// 59 gives 255*57/59 = 246.3, so 246. White to black at 1 of 2 gives 255 - 127 = 128. An n of 0
// gives the first colour.
TEST(GradientColors, StepColorFollowsTheTruncatingRule) {
    struct Case {
        const char* name;
        uint32_t first, second;
        int i, n;
        uint32_t expected;
    } cases[] = {
        {"first line is the first colour", 0x000000, 0xFFFFFF, 0, 59, 0x000000},
        {"black to white, middle", 0x000000, 0xFFFFFF, 1, 2, 0x7F7F7F},
        {"last line stops short of the second", 0x000000, 0xFFFFFF, 58, 59, 0xFAFAFA},
        {"255*57/59 truncates to 246", 0x000000, 0xFFFFFF, 57, 59, 0xF6F6F6},
        {"falling channel truncates toward the first", 0xFFFFFF, 0x000000, 1, 2, 0x808080},
        {"channels move separately", 0xFF8000, 0x00FF00, 1, 2, 0x80BF00},
        {"equal colours give one plain colour", 0x123456, 0x123456, 7, 10, 0x123456},
        {"one line is the first colour", 0x102030, 0xFFFFFF, 0, 1, 0x102030},
        {"tall screen, no overflow", 0x000000, 0xFFFFFF, 1023, 1024, 0xFEFEFE},
        {"no lines at all", 0x445566, 0xFFFFFF, 0, 0, 0x445566},
        {"diamond step 128 of 256 is mid-grey", 0x000000, 0xFFFFFF, 128, 256, 0x7F7F7F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GradientStepColor(c.first, c.second, c.i, c.n), c.expected)
            << std::hex << "first " << c.first << " second " << c.second << " i " << std::dec << c.i
            << " n " << c.n;
    }
}

// The expected values fit extent * (step + 1) / 128, truncated and never below 1: extent 256 at
// step 0 gives 2, extent 293 at step 127 gives 293 and at step 255 gives 586.
TEST(GradientColors, DiamondsGrowFromATinyOneToTwiceThePanel) {
    struct Case {
        int extent, step, expected;
    } cases[] = {
        {127, 0, 1},      // never empty
        {256, 0, 2},      // a 128th of the side each way
        {127, 255, 254},  // the last one reaches twice the side: it covers the far corner
        {293, 255, 586}, {293, 127, 293},  // half-way, it reaches the near corners
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "extent " << c.extent << " step " << c.step);
        EXPECT_EQ(DiamondHalfExtent(c.extent, c.step), c.expected);
    }
}
