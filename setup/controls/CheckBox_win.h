// Check box: two states, checked by the system on a click; sizes itself to its text.
#pragma once

#include "setup/controls/CheckableButton_win.h"

class CheckBox : public CheckableButton {
public:
    void Create(Control& parent, int x, int y, std::string_view text);
};
