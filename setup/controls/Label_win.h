// Label: single-line text without ampersand processing, on a transparent background; sizes
// itself to its text unless told otherwise; drawn greyed while disabled. Clicks go through
// to the control beneath.
#pragma once

#include "setup/controls/WindowBase_win.h"

class Label : public WindowBase {
public:
    void Create(Control& parent, int x, int y, std::string_view text);
    void SetFont(const FontSpec& font) override;
    // Off: the label keeps the size it is given.
    void SetAutoSize(bool autoSize);
    void Paint(HDC dc, const RECT& dirty) override;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void FitToText();

    bool autoSize_ = true;
};
