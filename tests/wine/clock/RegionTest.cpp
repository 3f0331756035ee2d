// The clock's one-pass region equals, rectangle for rectangle, the per-pixel GetPixel and
// per-run CombineRgn region, for the real skin and for small pictures with awkward shapes.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "clock/PictureToRegion_win.h"
#include "tests/wine/clock/LiteralRegion_win.h"
#include "tests/wine/support/Paths.h"

namespace {

// kBlue is the transparent colour given to both region builders, so only pixels exactly equal to
// RGB(0, 0, 255) fall outside the region.
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A 24-bit DIB section from a row-major list of colours.
UniqueBitmap MakeBitmap(int width, int height, const std::vector<COLORREF>& colours) {
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so row y of the colour list lands at bits + y *
    // stride, as the fill loop below assumes.
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    UniqueBitmap bitmap(CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    // DIB rows are padded to a multiple of 4 bytes: a width of 37 gives 111 bytes, rounded up to
    // 112, and a width of 3 gives 9, rounded up to 12.
    const int stride = (width * 3 + 3) & ~3;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const COLORREF c = colours[y * width + x];
            auto* p = static_cast<BYTE*>(bits) + y * stride + x * 3;
            // A 24-bit DIB stores each pixel as blue, green, red, which is the reverse of the byte
            // order inside a COLORREF.
            p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c);
        }
    }
    return bitmap;
}

std::wstring SkinPath() {
    return BuildPath(L"clock/skin.bmp");
}

}  // namespace

TEST(Region, EqualsTheLiteralRegionForTheSkin) {
    UniqueBitmap skin = LoadSkinFile(SkinPath().c_str());
    ASSERT_TRUE(skin) << "no skin at " << testing::PrintToString(SkinPath());
    UniqueRgn fast = PictureToRegion(skin.Get(), kBlue);
    UniqueRgn literal = LiteralPictureToRegion(skin.Get(), kBlue);
    ASSERT_TRUE(fast);
    EXPECT_TRUE(EqualRgn(fast.Get(), literal.Get()));
    RECT box{};
    GetRgnBox(fast.Get(), &box);
    // GetRgnBox gives right and bottom as exclusive bounds, so the skin's opaque pixels span x 48
    // to 343 and y 36 to 345.
    EXPECT_EQ(box.left, 48);
    EXPECT_EQ(box.top, 36);
    EXPECT_EQ(box.right, 344);
    EXPECT_EQ(box.bottom, 346);
    EXPECT_FALSE(PtInRegion(fast.Get(), 0, 0)) << "transparent corner";
    EXPECT_TRUE(PtInRegion(fast.Get(), 60, 300)) << "frame";
}

TEST(Region, EqualsTheLiteralRegionForSmallPictures) {
    // A fixed seed gives the same noise picture on every run, so a failure can be reproduced.
    std::mt19937 random(20261213);
    std::vector<COLORREF> noise(37 * 23);
    // About one pixel in three is exact kBlue. The rest are blue 254 or 255 with red and green 0.
    // A pixel of blue 255 is transparent and one of blue 254 is opaque, so a colour one step away
    // from the key is checked.
    for (auto& c : noise) c = random() % 3 == 0 ? kBlue : RGB(0, 0, 254 + random() % 2);
    struct Case {
        const char* name;
        int width, height;
        std::vector<COLORREF> colours;
        bool empty;
    } cases[] = {
        {"all opaque", 3, 2, std::vector<COLORREF>(6, RGB(10, 20, 30)), false},
        {"all transparent", 3, 2, std::vector<COLORREF>(6, kBlue), true},
        {"runs touching both edges",
         4,
         1,
         {RGB(1, 1, 1), RGB(1, 1, 1), kBlue, RGB(1, 1, 1)},
         false},
        {"blue 254 and 255 at random", 37, 23, noise, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UniqueBitmap bitmap = MakeBitmap(c.width, c.height, c.colours);
        UniqueRgn fast = PictureToRegion(bitmap.Get(), kBlue);
        UniqueRgn literal = LiteralPictureToRegion(bitmap.Get(), kBlue);
        ASSERT_TRUE(fast);
        EXPECT_TRUE(EqualRgn(fast.Get(), literal.Get()));
        RECT box{};
        // GetRgnBox returns NULLREGION for an empty region, and only the all-transparent case
        // expects one.
        EXPECT_EQ(GetRgnBox(fast.Get(), &box) == NULLREGION, c.empty);
    }
}
