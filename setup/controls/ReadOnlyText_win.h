// Read-only text: a multi-line label that wraps its words, without border or scroll bars,
// flat, on its parent's background.
#pragma once

#include "setup/controls/Control_win.h"

class ReadOnlyText : public Control {
public:
    void Create(Control& parent, int x, int y, int width, int height, std::string_view text);
};
