// Which shortcut check boxes the shortcuts page offers and where they sit, from the places
// that the script's shortcut entries name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ShortcutBox {
    bool Visible = false;
    bool Checked = false;
    int Top = 0;  // on ShortcutBoxPanel
};

struct ShortcutBoxLayout {
    ShortcutBox Programs{false, true, 8};
    ShortcutBox StartMenu{false, false, 56};
    ShortcutBox Desktop{false, true, 32};
    ShortcutBox Taskbar{false, false, 80};
    bool GroupVisible = true;  // GroupLabel and GroupEdit
    int ExtraShortcutsLabelTop = 92;
    int BoxPanelTop = 108;
};

// shortcutLines holds 6 lines per entry; entryCount is header line 54 (the entries beyond the
// lines present, and all of them when it is 0 or negative, are ignored).
ShortcutBoxLayout LayoutShortcutBoxes(const std::vector<std::string>& shortcutLines,
                                      int32_t entryCount);
