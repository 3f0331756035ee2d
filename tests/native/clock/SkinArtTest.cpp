// The drawn skin meets what the window relies on: its size and format, the transparent
// blue outside the shape, where the panel rests and rises, the display field.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Holds the raw file and the header fields the tests check; compression starts at -1 so a missing
// or short file fails the format assertions instead of passing as uncompressed.
struct Bitmap {
    int32_t width = 0, height = 0, bits = 0, compression = -1;
    std::vector<uint8_t> bytes;
    uint32_t offset = 0;

    // 0x00BBGGRR of pixel (x, y), y = 0 the top row of the bottom-up file.
    uint32_t Pixel(int x, int y) const {
        // Each row of 3-byte pixels is padded to a multiple of four bytes: width 391 gives 1173
        // bytes, padded to 1176.
        const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
        // Rows are stored bottom up, so row y lies height-1-y rows after offset; x and y are not
        // range-checked.
        const uint8_t* p = &bytes[offset + (height - 1 - y) * stride + x * 3];
        // File bytes run blue, green, red; this packs red into the low byte and blue into bits 16
        // to 23.
        return p[2] | (p[1] << 8) | (p[0] << 16);
    }
};

template <typename T>
T Read(const std::vector<uint8_t>& bytes, size_t at) {
    T value{};
    // Builds a little-endian value byte by byte, so the result does not depend on the host's byte
    // order.
    for (size_t i = 0; i < sizeof(T); ++i) value |= static_cast<T>(bytes[at + i]) << (8 * i);
    return value;
}

Bitmap LoadSkin() {
    // CLOCK_ART_DIR must expand to a string literal, which the compiler joins with the file name.
    std::ifstream file(CLOCK_ART_DIR "/skin.bmp", std::ios::binary);
    Bitmap bitmap;
    bitmap.bytes.assign(std::istreambuf_iterator<char>(file), {});
    // 54 bytes covers the file header and the basic info header; a shorter or missing file keeps
    // the default fields.
    if (bitmap.bytes.size() < 54) return bitmap;
    bitmap.offset = Read<uint32_t>(bitmap.bytes, 10);
    bitmap.width = Read<int32_t>(bitmap.bytes, 18);
    bitmap.height = Read<int32_t>(bitmap.bytes, 22);
    bitmap.bits = Read<uint16_t>(bitmap.bytes, 28);
    bitmap.compression = Read<int32_t>(bitmap.bytes, 30);
    return bitmap;
}

constexpr uint32_t kBlue = 0x00FF0000;

}  // namespace

TEST(SkinArt, MeetsTheWindowsRequirements) {
    const Bitmap skin = LoadSkin();
    ASSERT_EQ(skin.width, 391);
    ASSERT_EQ(skin.height, 398);
    ASSERT_EQ(skin.bits, 24);
    ASSERT_EQ(skin.compression, 0);

    // Minimums start past the last index and maximums at -1, so an image with no opaque pixel
    // fails all four bounds checks.
    int minX = skin.width, maxX = -1, minY = skin.height, maxY = -1;
    for (int y = 0; y < skin.height; ++y) {
        for (int x = 0; x < skin.width; ++x) {
            if (skin.Pixel(x, y) == kBlue) continue;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    }
    EXPECT_EQ(minX, 48);
    EXPECT_EQ(maxX, 343);
    EXPECT_EQ(minY, 36);
    EXPECT_EQ(maxY, 345);

    struct Area {
        const char* name;
        int left, top, right, bottom;  // inclusive
        enum { Transparent, Opaque, Black } kind;
    } areas[] = {
        {"under the resting panel", 87, 358, 304, 397, Area::Transparent},
        {"under the raised panel", 87, 270, 304, 318, Area::Opaque},
        {"display field", 91, 279, 294, 317, Area::Black},
        {"under the M", 58, 261, 74, 277, Area::Opaque},
    };
    for (const Area& area : areas) {
        SCOPED_TRACE(area.name);
        int wrong = 0;
        for (int y = area.top; y <= area.bottom; ++y) {
            for (int x = area.left; x <= area.right; ++x) {
                const uint32_t c = skin.Pixel(x, y);
                // Transparent means exactly the key blue, opaque means anything else, and black
                // means exactly zero.
                const bool ok = area.kind == Area::Transparent ? c == kBlue
                                : area.kind == Area::Opaque    ? c != kBlue
                                                               : c == 0;
                // Only the first three wrong pixels are reported, but wrong counts every one of
                // them.
                if (!ok && wrong++ < 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << c;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(SkinArt, NoBlueFringeAlongTheOutline) {
    // An opaque pixel next to the cut-away blue must not be blended towards blue.
    const Bitmap skin = LoadSkin();
    ASSERT_EQ(skin.width, 391);
    int fringe = 0;
    // Skips the outermost rows and columns so every neighbour read stays inside the image.
    for (int y = 1; y + 1 < skin.height; ++y) {
        for (int x = 1; x + 1 < skin.width; ++x) {
            const uint32_t c = skin.Pixel(x, y);
            if (c == kBlue) continue;
            const bool edge = skin.Pixel(x - 1, y) == kBlue || skin.Pixel(x + 1, y) == kBlue ||
                              skin.Pixel(x, y - 1) == kBlue || skin.Pixel(x, y + 1) == kBlue;
            const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
            // Bluish means blue exceeds both red and green by more than 40: 0x00C08080 has blue
            // 192 against 128 and is flagged if it touches the key colour.
            if (edge && b > r + 40 && b > g + 40 && fringe++ < 3) {
                ADD_FAILURE() << "bluish edge pixel " << x << "," << y << " is " << std::hex << c;
            }
        }
    }
    EXPECT_EQ(fringe, 0);
}
