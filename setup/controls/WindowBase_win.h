// Base of the controls that are windows of our own classes: one static window procedure
// stores the object at WM_NCCREATE and hands every message to it. Nothing reaches the object
// after WM_NCDESTROY. Setup is built without exceptions, so nothing unwinds through the system's
// call: a handler that cannot go on ends in the last-resort report where it fails.
#pragma once

#include "setup/controls/Control_win.h"

class WindowBase : public Control {
public:
    // The window outlives no part of the object: messages sent while it is destroyed here
    // go to the default procedure.
    ~WindowBase() override;

    // Renders the client area into any DC (WM_PAINT and WM_PRINTCLIENT both come here).
    virtual void Paint(HDC dc, const RECT& dirty);

protected:
    // Registers the class on first use.
    void CreateWindowHandle(HWND parent, const wchar_t* className, std::wstring_view text,
                            DWORD style, DWORD exStyle, int x, int y, int width, int height);
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Draws what the parent shows under this control, for the transparent kinds.
    void PaintParentBackground(HDC dc);

private:
    static LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam,
                                       LPARAM lParam) noexcept;
};
