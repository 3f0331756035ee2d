// The system calls of the clock that need a typed or pointer-size-clean form (mDeclare).
#pragma once

#include <windows.h>

// Makes `cursor` the cursor of every window of `window`'s class; the previous one is not kept.
inline void SetClassCursor(HWND window, HCURSOR cursor) {
    SetClassLongPtrW(window, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(cursor));
}

// Moves `window` into the z-order band of `band` (HWND_TOPMOST or HWND_NOTOPMOST) without
// moving or sizing it; the result is not needed.
inline void SetWindowBand(HWND window, HWND band) {
    SetWindowPos(window, band, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
}
