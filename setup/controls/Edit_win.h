// Single-line edit box with the sunken border, 22 pixels high, white by default.
#pragma once

#include "setup/controls/Control_win.h"

class Edit : public Control {
public:
    static constexpr int kHeight = 22;

    void Create(Control& parent, int x, int y, int width, std::string_view text = {});

protected:
    std::optional<ScriptColor> DefaultBackground() const override {
        return SystemColor(COLOR_WINDOW);
    }
};
