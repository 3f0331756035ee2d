// Finding windows of the programs under test and reading them as a person reads the screen.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The top-level windows of one process (0: of any) with one class and one caption (null: any),
// shown or not, in Z order.
std::vector<HWND> TopLevelWindows(DWORD processId, const wchar_t* className,
                                  const wchar_t* caption = nullptr);
// The first of them that is visible, or null.
HWND VisibleTopLevel(DWORD processId, const wchar_t* className, const wchar_t* caption = nullptr);

// The descendants of parent with one class (compared without case; null: any), each window
// before its own children.
std::vector<HWND> ChildWindows(HWND parent, const wchar_t* className = nullptr);
// The first of them that is shown and has this text; null if none.
HWND ShownChild(HWND parent, const wchar_t* className, const std::wstring& text);
// The first descendant of parent with this control ID, shown or not; null if none.
HWND ChildById(HWND parent, int id);

// The text of any window, another process's edit box included (asked through WM_GETTEXT).
std::wstring TextOf(HWND window);
std::wstring ClassOf(HWND window);
// The texts of a message box's static controls, joined.
std::wstring DialogText(HWND dialog);
// Visible, with all its parents.
bool IsShown(HWND window);
// The centre of a window on the screen.
POINT CenterOf(HWND window);
