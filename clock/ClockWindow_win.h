// frmClock: the clock's one window, cut to the outline of its skin, with the time display,
// the "M" label and the options panel that slides up over the display.
#pragma once

#include <cstdint>

#include "common/Unique.h"

// A label drawn on the skin picture: it has no window of its own but takes the pointer
// events over its rectangle, so they never reach the picture underneath.
struct DrawnLabel {
    static constexpr int kCaptionSize = 80;  // a longer time text is not shown

    RECT Bounds{};  // pixels, in the skin picture
    wchar_t Caption[kCaptionSize] = {};
    UniqueFont Font;
    COLORREF TextColour = 0;
    bool Enabled = true;

    bool Contains(POINT point) const { return PtInRect(&Bounds, point) != FALSE; }
    void Paint(HDC dc) const;
};

// A window timer of frmClock, identified by its number.
struct WindowTimer {
    HWND Owner = nullptr;
    UINT_PTR Id = 0;
    UINT IntervalMs = 1;
    bool Running = false;

    void Start();
    // Starts, or restarts, the timer to tick after `ms` and then every `ms`.
    void StartIn(UINT ms);
    void Stop();
};

class ClockWindow {
public:
    static constexpr wchar_t kClassName[] = L"BrisomelClock";
    // Class of both picture controls, the skin `pic` and the options panel `Picture1`.
    static constexpr wchar_t kPictureClass[] = L"BrisomelPicture";
    static constexpr COLORREF kTransparent = RGB(0, 0, 255);

    ClockWindow() = default;
    ClockWindow(const ClockWindow&) = delete;
    ClockWindow& operator=(const ClockWindow&) = delete;
    ~ClockWindow();

    // Builds the window hidden and runs the load steps. False when another instance is
    // running: then no window exists and the program must end.
    bool Load(HINSTANCE instance);
    // The skin picture takes the bitmap and its size.
    void AssignSkin(UniqueBitmap skin);
    HBITMAP Skin() const { return skin_.Get(); }
    HWND Handle() const { return form_; }
    // Shows the window (on the screen, see PlaceOnScreen) and runs the activation steps.
    void Show();

    void MakeTopmost();
    void MakeNotTopmost();

    // Where the time of day comes from: the system's local time unless a test stands in.
    using TimeSource = void(WINAPI*)(LPSYSTEMTIME);
    void UseTimeSource(TimeSource source) { localTime_ = source; }
    // The text the time display shows.
    const wchar_t* TimeShown() const { return Label1.Caption; }

    // The options panel's keyboard, for the message loop: while the panel is out, Tab and
    // Shift+Tab move through its controls and Space and Enter press them, as in a dialog.
    // True when the message has been handled.
    bool HandleDialogKeys(MSG& message);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam,
                                       LPARAM lParam) noexcept;
    LRESULT OnFormMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnPicMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnPanelMessage(UINT message, WPARAM wParam, LPARAM lParam);

    bool RegisterClasses(HINSTANCE instance);
    void CreateControls(HINSTANCE instance);
    HWND CreateChild(const wchar_t* className, const wchar_t* text, DWORD style, HWND parent,
                     double left, double top, double width, double height, HINSTANCE instance,
                     DWORD exStyle = 0);
    void RestorePosition();
    void PlaceOnScreen();
    void Activate();

    void PaintPic(HDC dc, const RECT& dirty);
    void PaintPanel(HDC dc, const RECT& dirty);

    void OnTimer1();
    void OnButtonDown(POINT point);
    void OnPointerMove(POINT point);
    void OnButtonUp(UINT message, WPARAM buttons, POINT point);
    void OnDoubleClick(POINT point);
    void OnLabel2Click();
    void OnTimer2();
    void OnCommand2Click();
    void OnTimer3();
    void OnCommand1Click();
    void OnDialogCommand(WPARAM wParam, HWND control);
    void MovePanel();
    bool PanelResting() const;
    void ReportNotStored(const wchar_t* what, LONG error);

    UniqueHandle instanceMutex_;
    double twipsPerPixelX_ = 15;
    double twipsPerPixelY_ = 15;
    bool positionRestored_ = false;
    bool activated_ = false;

    // The controls keep the clock's own names for them.
    HWND form_ = nullptr;  // frmClock
    HWND pic = nullptr;
    HWND Picture1 = nullptr;
    HWND Check2 = nullptr;
    HWND Command1 = nullptr;
    HWND Command2 = nullptr;
    DrawnLabel Label1;
    DrawnLabel Label2;
    WindowTimer Timer1;
    WindowTimer Timer2;
    WindowTimer Timer3;

    // Dragging: -1 while a button is held down on pic, 0 otherwise; the anchor is where the
    // pointer went down in pic, in twips.
    int16_t dragging_ = 0;
    int16_t anchorX_ = 0;
    int16_t anchorY_ = 0;
    bool label2Pressed_ = false;

    float panelTop_ = 5370;  // Top of Picture1 in twips
    UniqueBitmap skin_;
    UniqueBrush panelBrush_;
    UniqueCursor cursor_;
    SYSTEMTIME shownTime_{};  // the second Label1 shows, to skip ticks within it
    TimeSource localTime_ = GetLocalTime;
};
