/*
 * Creates a read-only multi-line EDIT window with a vertical scroll bar. Horizontal scrolling is
 * added only for MemoScrollBars::Both; otherwise long lines wrap. The text is set after creation.
 */
#include "setup/controls/Memo_win.h"

void Memo::Create(Control& parent, int x, int y, int width, int height, MemoScrollBars scrollBars,
                  std::string_view text) {
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | WS_GROUP | WS_VSCROLL |
                  ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL;
    if (scrollBars == MemoScrollBars::Both) style |= WS_HSCROLL | ES_AUTOHSCROLL;
    CreateHandle(parent.Handle(), L"EDIT", L"", style, WS_EX_CLIENTEDGE, x, y, width, height);
    SetText(text);
}
