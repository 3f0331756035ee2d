/*
 * Checks FindOpaqueRuns against small grids drawn as text. Each case passes a pixel reader over a
 * Grid, the width, the height and the key colour, then compares the returned runs with the
 * expected list. The reader also counts how often each pixel is asked for, so every pixel inside
 * the grid must be read exactly once and none outside it.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "clock/FindOpaqueRuns.h"

// Found by GoogleTest next to PixelRun, so failures print runs readably.
void PrintTo(const PixelRun& run, std::ostream* out) {
    *out << "{row " << run.Row << ", " << run.StartX << ".." << run.EndX << "}";
}

namespace {

// Transparency for the grid's '.' cells and the key colour passed to FindOpaqueRuns; only an exact
// match is transparent, so 'b', one step away in one channel, must still form a run.
constexpr uint32_t kBlue = 0x00FF0000;

// A grid drawn as text, one string per row: '.' transparent, '#' opaque, 'b' blue 254.
struct Grid {
    std::vector<std::string> rows;
    int32_t width;

    // Indexes rows[y][x] with no bounds check, so callers must stay inside rows and width; any
    // character other than '.' or 'b' gives one fixed colour that is not the key.
    uint32_t operator()(int32_t x, int32_t y) const {
        switch (rows[y][x]) {
            case '.':
                return kBlue;
            case 'b':
                return 0x00FE0000;
            default:
                return 0x00123456;
        }
    }
};

}  // namespace

TEST(FindOpaqueRuns, EdgeCases) {
    struct Case {
        const char* name;
        Grid grid;
        int32_t height;
        std::vector<PixelRun> runs;
    } cases[] = {
        {"no transparent pixel: one run per full row",
         {{"###", "###"}, 3},
         2,
         {{0, 0, 3}, {1, 0, 3}}},
        {"transparent only: no run", {{"...", "..."}, 3}, 2, {}},
        {"zero width", {{"", ""}, 0}, 2, {}},
        {"zero height", {{}, 3}, 0, {}},
        {"negative height", {{}, 3}, -1, {}},
        {"single pixel in the last column", {{"...#"}, 4}, 1, {{0, 3, 4}}},
        {"single pixel in column 0", {{"#..."}, 4}, 1, {{0, 0, 1}}},
        {"two runs split by one gap", {{"##.#"}, 4}, 1, {{0, 0, 2}, {0, 3, 4}}},
        {"blue 254 is opaque", {{".b."}, 3}, 1, {{0, 1, 2}}},
        {"rows top down, runs left to right",
         {{".#.#", "....", "#..#", "##.."}, 4},
         4,
         {{0, 1, 2}, {0, 3, 4}, {2, 0, 1}, {2, 3, 4}, {3, 0, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One counter per pixel; a negative height is clamped to zero rows so the vector size is
        // never built from -1.
        std::vector<std::vector<int>> reads(c.height > 0 ? c.height : 0,
                                            std::vector<int>(c.grid.width));
        const auto runs = FindOpaqueRuns(
            [&](int32_t x, int32_t y) {
                // Any read outside width by height fails the case, whatever runs the function
                // returns.
                EXPECT_TRUE(x >= 0 && x < c.grid.width && y >= 0 && y < c.height)
                    << "read outside the grid at " << x << "," << y;
                ++reads[y][x];
                return c.grid(x, y);
            },
            c.grid.width, c.height, kBlue);
        EXPECT_EQ(runs, c.runs);
        // Both a skipped pixel and a repeated read fail: the 3 by 2 all-opaque grid, for example,
        // must cost exactly six reads.
        for (size_t y = 0; y < reads.size(); ++y) {
            for (size_t x = 0; x < reads[y].size(); ++x) {
                EXPECT_EQ(reads[y][x], 1) << "pixel " << x << "," << y << " read count";
            }
        }
    }
}
