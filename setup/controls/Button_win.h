// Push button.
#pragma once

#include <functional>

#include "setup/controls/Control_win.h"

class Button : public Control {
public:
    Button* AsButton() noexcept override { return this; }
    void Create(Control& parent, int x, int y, int width, int height, std::string_view text);
    // Drawn with the heavy frame of the button that Enter presses.
    void SetDefaultLook(bool isDefault);
    // What a click does: runs onClick.
    void Click();

    std::function<void()> onClick;

protected:
    void OnCommand(WORD notification) override;
};
