// The skin region built the plain way: one GetPixel per pixel on a DC holding the bitmap, the
// runs found by a loop of its own (not the clock's run finder, which it checks) and one
// CreateRectRgn + CombineRgn(RGN_OR) per run. The reference the clock's region must equal.
inline UniqueRgn LiteralPictureToRegion(HBITMAP picture, COLORREF transparent) {
    UniqueRgn result(CreateRectRgn(0, 0, 0, 0));
    BITMAP info{};
    GetObjectW(picture, sizeof info, &info);
    UniqueMemDC dc(CreateCompatibleDC(nullptr));
    ScopedSelect select(dc.Get(), picture);
    for (int y = 0; y < info.bmHeight; ++y) {
        int start = -1;  // first opaque pixel of the run being read, or -1
        for (int x = 0; x <= info.bmWidth; ++x) {
            const bool opaque = x < info.bmWidth && GetPixel(dc.Get(), x, y) != transparent;
            if (opaque && start < 0) start = x;
            if (!opaque && start >= 0) {
                UniqueRgn rect(CreateRectRgn(start, y, x, y + 1));
                CombineRgn(result.Get(), result.Get(), rect.Get(), RGN_OR);
                start = -1;
            }
        }
    }
    return result;
}

// The skin as the build draws it, from the clock's build folder.
inline UniqueBitmap LoadSkinFile(const wchar_t* path) {
    return UniqueBitmap(static_cast<HBITMAP>(
        LoadImageW(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
}
