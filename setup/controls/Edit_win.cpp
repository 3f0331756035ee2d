/*
 * Creates a single-line EDIT window of fixed height that scrolls sideways once the text outgrows
 * its width, then sets its text.
 */
#include "setup/controls/Edit_win.h"

void Edit::Create(Control& parent, int x, int y, int width, std::string_view text) {
    CreateHandle(parent.Handle(), L"EDIT", L"",
                 WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL,
                 WS_EX_CLIENTEDGE, x, y, width, kHeight);
    SetText(text);
}
