// Renderings of a window's client area, for the control layer's tests: what each kind of
// control paints, read back pixel by pixel.
#pragma once

#include <windows.h>

#include "common/Unique.h"

namespace ui {

// Renders a window's client area into a bitmap through WM_PRINTCLIENT and reads pixels.
class Rendering {
public:
    explicit Rendering(HWND window) {
        RECT client{};
        ::GetClientRect(window, &client);
        width_ = client.right;
        height_ = client.bottom;
        ScopedDC screen(nullptr);
        dc_.Reset(::CreateCompatibleDC(screen.Get()));
        bitmap_.Reset(::CreateCompatibleBitmap(screen.Get(), width_, height_));
        ScopedSelect select(dc_.Get(), bitmap_.Get());
        ::SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_.Get()), PRF_CLIENT);
    }
    // Reads with the bitmap selected; GetPixel needs it there.
    COLORREF Pixel(int x, int y) const {
        ScopedSelect select(dc_.Get(), bitmap_.Get());
        return ::GetPixel(dc_.Get(), x, y);
    }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    int width_ = 0;
    int height_ = 0;
    UniqueMemDC dc_;
    UniqueBitmap bitmap_;
};

// How many drawing records one repaint of a window's client area takes: WM_PRINTCLIENT into an
// enhanced metafile, which keeps every call it receives.
inline UINT PaintRecords(HWND window) {
    struct MetafileTraits {
        using Pointer = HENHMETAFILE;
        static Pointer Empty() noexcept { return nullptr; }
        static void Close(Pointer p) noexcept { ::DeleteEnhMetaFile(p); }
    };
    HDC recorder = ::CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    if (!recorder) return 0;
    ::SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(recorder), PRF_CLIENT);
    UniqueAny<MetafileTraits> recorded(::CloseEnhMetaFile(recorder));
    ENHMETAHEADER header{};
    if (!::GetEnhMetaFileHeader(recorded.Get(), sizeof header, &header)) return 0;
    return static_cast<UINT>(header.nRecords);
}

}  // namespace ui
