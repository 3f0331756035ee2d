// Memo: multi-line read-only edit box with the sunken border and scroll bars.
#pragma once

#include "setup/controls/Control_win.h"

enum class MemoScrollBars {
    Vertical,  // the text wraps at the right edge
    Both,      // no wrapping
};

class Memo : public Control {
public:
    void Create(Control& parent, int x, int y, int width, int height, MemoScrollBars scrollBars,
                std::string_view text = {});
};
