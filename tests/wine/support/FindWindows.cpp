/*
 * Finds windows by enumerating top-level or child windows. Each enumeration hands the system a
 * search struct as LPARAM, and a callback appends every match to it. The result is then filtered
 * by visibility, text or control ID. Captions come from GetWindowTextW. Other text comes from
 * WM_GETTEXT sent with a timeout, so a hung program cannot block the test.
 */
#include "tests/wine/support/FindWindows.h"

namespace {

std::wstring CaptionOf(HWND window) {
    // A top-level window's caption is kept by the system: no message to a busy program.
    wchar_t text[512] = L"";
    ::GetWindowTextW(window, text, 512);
    // Captions longer than the 511-character buffer are cut short, so they never equal a longer
    // wanted caption.
    return text;
}

struct TopLevelSearch {
    DWORD processId;
    const wchar_t* className;
    const wchar_t* caption;
    std::vector<HWND> found;
};

// Enumeration callbacks: nothing may unwind through the system's call.
BOOL CALLBACK CollectTopLevel(HWND window, LPARAM param) noexcept {
    // The LPARAM is the address of the caller's search struct, which lives for the whole
    // enumeration call.
    auto& s = *reinterpret_cast<TopLevelSearch*>(param);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    // A zero process ID or a null filter matches anything. Class and caption are compared with
    // case here, unlike in CollectChild.
    if ((s.processId == 0 || owner == s.processId) &&
        (!s.className || ClassOf(window) == s.className) &&
        (!s.caption || CaptionOf(window) == s.caption)) {
        s.found.push_back(window);
    }
    // Returning TRUE continues the enumeration, so every match is collected rather than just the
    // first.
    return TRUE;
}

struct ChildSearch {
    const wchar_t* className;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectChild(HWND child, LPARAM param) noexcept {
    auto& s = *reinterpret_cast<ChildSearch*>(param);
    // This comparison ignores case, so "STATIC" matches a class named "Static".
    if (!s.className || _wcsicmp(ClassOf(child).c_str(), s.className) == 0) {
        s.found.push_back(child);
    }
    return TRUE;
}

}  // namespace

std::vector<HWND> TopLevelWindows(DWORD processId, const wchar_t* className,
                                  const wchar_t* caption) {
    TopLevelSearch search{processId, className, caption, {}};
    ::EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND VisibleTopLevel(DWORD processId, const wchar_t* className, const wchar_t* caption) {
    for (HWND window : TopLevelWindows(processId, className, caption)) {
        if (::IsWindowVisible(window)) return window;
    }
    return nullptr;
}

std::vector<HWND> ChildWindows(HWND parent, const wchar_t* className) {
    ChildSearch search{className, {}};
    ::EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND ShownChild(HWND parent, const wchar_t* className, const std::wstring& text) {
    for (HWND child : ChildWindows(parent, className)) {
        if (::IsWindowVisible(child) && TextOf(child) == text) return child;
    }
    return nullptr;
}

HWND ChildById(HWND parent, int id) {
    // No class filter is given, so every descendant is checked.
    for (HWND child : ChildWindows(parent)) {
        if (::GetDlgCtrlID(child) == id) return child;
    }
    return nullptr;
}

std::wstring TextOf(HWND window) {
    // GetWindowText does not ask another process's edit boxes for their text; the message does.
    wchar_t text[4096] = L"";
    DWORD_PTR copied = 0;
    // A null window sends no message and returns an empty string. A hung window or a 5000 ms
    // timeout also leaves the buffer empty.
    if (window) {
        ::SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text),
                              SMTO_ABORTIFHUNG, 5000, &copied);
    }
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[256] = L"";
    ::GetClassNameW(window, name, 256);
    return name;
}

std::wstring DialogText(HWND dialog) {
    std::wstring text;
    // Labels are joined with no separator, in enumeration order.
    for (HWND label : ChildWindows(dialog, L"Static")) text += TextOf(label);
    return text;
}

bool IsShown(HWND window) {
    return window && ::IsWindowVisible(window);
}

POINT CenterOf(HWND window) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    // Integer division truncates, so a rect from 10 to 21 gives 15.
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}
