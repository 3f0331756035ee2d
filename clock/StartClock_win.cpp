/*
 * Loads the clock window, gives it skin bitmap 101, cuts the window to that bitmap's opaque
 * pixels, shows it and runs the message loop until it ends.
 */
#include "clock/StartClock_win.h"

#include "clock/ClockWindow_win.h"
#include "clock/PictureToRegion_win.h"

int StartClock(HINSTANCE instance) {
    ClockWindow frmClock;
    if (!frmClock.Load(instance)) return 0;
    frmClock.AssignSkin(UniqueBitmap(static_cast<HBITMAP>(
        LoadImageW(instance, MAKEINTRESOURCEW(101), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION))));
    UniqueRgn region = PictureToRegion(frmClock.Skin(), ClockWindow::kTransparent);
    // Once handed over the window owns the region; if refused, the owner here deletes it.
    if (SetWindowRgn(frmClock.Handle(), region.Get(), TRUE)) region.Release();
    frmClock.Show();

    MSG message;
    // The loop ends on WM_QUIT (0) or an error (-1).
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Keys the window handles itself are neither translated nor dispatched.
        if (frmClock.HandleDialogKeys(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
