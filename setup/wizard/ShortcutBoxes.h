// Which shortcut check boxes the shortcuts page offers and where they sit, from the places
// that the script's shortcut entries name.
#pragma once

#include <cstdint>

#include "format/PackageScript.h"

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

// entryCount is Line::ShortcutCount as an integer (the entries beyond those the script holds,
// and all of them when it is 0 or negative, are ignored).
ShortcutBoxLayout LayoutShortcutBoxes(const PackageScript& script, int32_t entryCount);
