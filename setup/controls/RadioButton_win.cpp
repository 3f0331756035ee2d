#include "setup/controls/RadioButton_win.h"

namespace {

bool IsRadioButtonWindow(HWND window) {
    const Control* control = Control::FromHandle(window);
    return control && control->IsRadioButton();
}

}  // namespace

void RadioButton::Create(Control& parent, int x, int y, std::string_view text) {
    // A group starts at the first radio button after any other control.
    HWND first = ::GetWindow(parent.Handle(), GW_CHILD);
    HWND last = first ? ::GetWindow(first, GW_HWNDLAST) : nullptr;
    const DWORD group = (last && IsRadioButtonWindow(last)) ? 0 : WS_GROUP | WS_TABSTOP;
    CreateButton(parent, x, y, text, group | BS_AUTORADIOBUTTON);
}
