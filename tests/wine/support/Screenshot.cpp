/*
 * Captures the display with ImageMagick's import, run on the Unix side through RunUnix. It writes
 * into the build tree, and Windows code checks that the file is there. Named screenshots go to
 * screenshots/<name>.png. ScreenPixels captures to a PPM file named by process, reads its P6
 * header and turns each RGB triple into a COLORREF.
 */
#include "tests/wine/support/Screenshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/wine/support/Files.h"
#include "tests/wine/support/Paths.h"
#include "tests/wine/support/UnixCommand.h"
#include "tests/wine/support/Utf8.h"

namespace {

// import's geometry of an area: WxH+X+Y.
std::string Geometry(const RECT& area) {
    // For example, left 10, top 20, right 110 and bottom 70 give "100x50+10+20".
    return std::to_string(area.right - area.left) + "x" + std::to_string(area.bottom - area.top) +
           "+" + std::to_string(area.left) + "+" + std::to_string(area.top);
}

// Saves the display, or the area of it, in the format the file's ending names.
bool Capture(const std::wstring& file, const std::optional<RECT>& area) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ignored);
    ::DeleteFileW(file.c_str());
    std::string command = "/usr/bin/import -window root";
    // +repage drops the crop's offset from the saved image. -depth 8 keeps one byte per channel,
    // which the max == 255 check in ScreenPixels relies on.
    if (area) command += " -crop " + Geometry(*area) + " +repage -depth 8";
    RunUnix(command + " " + ShellQuote(UnixPath(file)));
    return FileExists(file);
}

bool SaveScreenshot(std::string_view name, const std::optional<RECT>& area) {
    const std::wstring file = BuildPath(L"screenshots/" + FromUtf8(name) + L".png");
    const bool saved = Capture(file, area);
    EXPECT_TRUE(saved) << "no screenshot " << ToUtf8(file);
    return saved;
}

}  // namespace

bool Screenshot(std::string_view name) {
    return SaveScreenshot(name, std::nullopt);
}

bool Screenshot(HWND window, std::string_view name) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return SaveScreenshot(name, rect);
}

std::optional<std::vector<COLORREF>> ScreenPixels(const RECT& area) {
    const std::wstring file =
        BuildPath(L"unix-runs/pixels-" + std::to_wstring(::GetCurrentProcessId()) + L".ppm");
    if (!Capture(file, area)) return std::nullopt;
    std::ifstream in(std::filesystem::path(file), std::ios::binary);
    std::string magic;
    int width = 0, height = 0, max = 0;
    in >> magic >> width >> height >> max;
    // Skips the single whitespace byte that ends the header after maxval.
    in.get();
    std::vector<unsigned char> bytes(std::istreambuf_iterator<char>(in), {});
    in.close();
    ::DeleteFileW(file.c_str());
    // The size must match the requested area and the data must cover width*height*3 bytes;
    // otherwise nullopt comes back. The file is already deleted either way.
    if (magic != "P6" || width != area.right - area.left || height != area.bottom - area.top ||
        max != 255 || bytes.size() < static_cast<size_t>(width) * height * 3) {
        return std::nullopt;
    }
    std::vector<COLORREF> pixels(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // The bytes 255,0,0 (red) give 0x000000FF.
        pixels[i] = RGB(bytes[i * 3], bytes[i * 3 + 1], bytes[i * 3 + 2]);
    }
    return pixels;
}
