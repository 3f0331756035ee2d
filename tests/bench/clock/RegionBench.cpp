// How much faster the clock's skin region is built than the plain way: one GetPixel per pixel
// and one CombineRgn per run. Both build the region of the real skin, in one run of this
// program, which prints the time of each (best of several rounds) and their ratio.
//   wine-run.sh clock_region_bench.exe
#include <cstdio>
#include <vector>

#include "clock/PictureToRegion_win.h"
#include "tests/wine/clock/LiteralRegion_win.h"

namespace {

template <typename Build>
double BestMilliseconds(int rounds, Build build) {
    LARGE_INTEGER frequency{}, start{}, end{};
    QueryPerformanceFrequency(&frequency);
    double best = 1e300;
    for (int i = 0; i < rounds; ++i) {
        QueryPerformanceCounter(&start);
        UniqueRgn region = build();
        QueryPerformanceCounter(&end);
        const double ms = (end.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart;
        if (ms < best) best = ms;
    }
    return best;
}

}  // namespace

int main() {
    UniqueBitmap skin(
        static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101),
                                        IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (!skin) {
        std::fprintf(stderr, "skin bitmap 101 missing\n");
        return 1;
    }
    constexpr COLORREF kBlue = RGB(0, 0, 255);
    if (!EqualRgn(PictureToRegion(skin.Get(), kBlue).Get(),
                  LiteralPictureToRegion(skin.Get(), kBlue).Get())) {
        std::fprintf(stderr, "the two regions differ\n");
        return 1;
    }
    const double fast = BestMilliseconds(50, [&] { return PictureToRegion(skin.Get(), kBlue); });
    const double literal =
        BestMilliseconds(5, [&] { return LiteralPictureToRegion(skin.Get(), kBlue); });
    std::printf(
        "skin region 391 x 398: one pass %.3f ms, GetPixel + CombineRgn %.3f ms, "
        "ratio %.1f\n",
        fast, literal, literal / fast);
    return 0;
}
