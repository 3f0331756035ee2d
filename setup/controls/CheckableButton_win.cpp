/*
 * Wraps the system BUTTON class for check boxes and radio buttons. Creation passes in the kind's
 * style, and the check state is read and written with BM_GETCHECK and BM_SETCHECK. Each call of
 * SetText or SetFont resizes the window to fit, measuring the text with the control's own font on
 * a screen DC.
 */
#include "setup/controls/CheckableButton_win.h"

#include <algorithm>

void CheckableButton::CreateButton(Control& parent, int x, int y, std::string_view text,
                                   DWORD style) {
    // The window starts at zero size and takes its real size from SetText.
    CreateHandle(parent.Handle(), L"BUTTON", L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style,
                 0, x, y, 0, 0);
    SetText(text);
}

bool CheckableButton::IsChecked() const {
    // A third state such as BST_INDETERMINATE reads as unchecked.
    return ::SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CheckableButton::SetChecked(bool checked) {
    ::SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CheckableButton::SetText(std::string_view cp1251) {
    Control::SetText(cp1251);
    FitToText();
}

void CheckableButton::SetFont(const FontSpec& font) {
    Control::SetFont(font);
    FitToText();
}

void CheckableButton::FitToText() {
    ScopedDC screen(nullptr);
    ScopedSelect font(screen.Get(), Font());
    const std::wstring text = WideText();
    RECT extent{0, 0, 0, 0};
    ::DrawTextW(screen.Get(), text.c_str(), static_cast<int>(text.size()), &extent,
                DT_SINGLELINE | DT_CALCRECT);
    // The box, the gap the system leaves after it, the text, and room for the focus frame.
    const int box = ::GetSystemMetrics(SM_CXMENUCHECK);
    // For example, with a 13-pixel box and text measuring 60 by 13, the size is 13 + 4 + 60 + 4 =
    // 81 wide and max(13, 13) + 4 = 17 high.
    const int width = box + 4 + extent.right + 4;
    const int height = std::max<int>(box, extent.bottom) + 4;
    SetSize(width, height);
}

void CheckableButton::OnCommand(WORD notification) {
    if (notification == BN_CLICKED && onClick) onClick();
}
