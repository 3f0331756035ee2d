/*
 * Creates a standard multi-line, read-only edit window with no border or scroll styles, then sets
 * its text.
 */
#include "setup/controls/ReadOnlyText_win.h"

void ReadOnlyText::Create(Control& parent, int x, int y, int width, int height,
                          std::string_view text) {
    CreateHandle(parent.Handle(), L"EDIT", L"",
                 WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | ES_MULTILINE | ES_READONLY, 0, x, y,
                 width, height);
    SetText(text);
}
