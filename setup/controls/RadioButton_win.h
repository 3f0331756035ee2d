// Radio button: checking one unchecks the others created next to it on the same parent (one
// group); sizes itself to its text.
#pragma once

#include "setup/controls/CheckableButton_win.h"

class RadioButton : public CheckableButton {
public:
    bool IsRadioButton() const noexcept override { return true; }
    void Create(Control& parent, int x, int y, std::string_view text);
};
