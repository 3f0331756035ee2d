/*
 * Creates a check box as a system button that checks and unchecks itself when clicked.
 */
#include "setup/controls/CheckBox_win.h"

void CheckBox::Create(Control& parent, int x, int y, std::string_view text) {
    CreateButton(parent, x, y, text, WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX);
}
