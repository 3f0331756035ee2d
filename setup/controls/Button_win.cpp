/*
 * Creates the push-button child window and routes its BN_CLICKED notification through Click, so a
 * user's click and a direct Click call run the same onClick handler.
 */
#include "setup/controls/Button_win.h"

void Button::Create(Control& parent, int x, int y, int width, int height, std::string_view text) {
    CreateHandle(parent.Handle(), L"BUTTON", L"",
                 WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | WS_CLIPSIBLINGS | BS_PUSHBUTTON, 0,
                 x, y, width, height);
    SetText(text);
}

// The TRUE lets the button redraw at once in its new frame.
void Button::SetDefaultLook(bool isDefault) {
    ::SendMessageW(Handle(), BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void Button::Click() {
    if (onClick) onClick();
}

void Button::OnCommand(WORD notification) {
    if (notification == BN_CLICKED) Click();
}
