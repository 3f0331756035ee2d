/*
 * Turns a script colour into a COLORREF, using the low byte of a system colour as its index.
 */
#include "setup/controls/Color_win.h"

COLORREF ResolveColor(ScriptColor color) {
    return color.IsSystem ? ::GetSysColor(static_cast<int>(color.Value & 0xFF)) : color.Value;
}
