// Real input on the test display, as a person gives it: the pointer moves and clicks and keys
// are pressed through xdotool; text is typed as Unicode keys through the system's input queue.
// Each call returns once its input has been sent.
#pragma once

#include <windows.h>

#include <string_view>

// Any xdotool command line: "mousemove 5 5 sleep 0.2 click 1".
void Xdotool(std::string_view arguments);
void MoveMouseTo(int x, int y);
void ClickAt(int x, int y, int button = 1);
void ClickAt(POINT screen, int button = 1);
// At the window's centre, once its top-level window takes input (a window whose message box
// has just closed takes clicks only once it is enabled again).
void Click(HWND window);
// Presses the button at `from`, moves to `to` and lets go there.
void Drag(POINT from, POINT to, int button = 1);
// The close box at the right end of the window's caption.
void ClickCloseBox(HWND window);
// xdotool key names, separated by blanks: "Return", "Escape", "Return Up".
void PressKey(std::string_view keys);
// The control that has the keyboard focus in the thread that owns the window, if any.
HWND KeyboardFocusOf(HWND window);
// Types the text (UTF-8) into the window that has the keyboard focus.
void TypeText(std::string_view text);
// Clicks into an edit box, empties it and types the text once; true once the box holds it.
bool ReplaceText(HWND edit, std::string_view text);
