// Texts at the boundary of the W functions: the portable code speaks UTF-16 as char16_t, Win32
// as wchar_t (the same 16-bit units on Windows).
#pragma once

#include <string>
#include <string_view>

static_assert(sizeof(wchar_t) == sizeof(char16_t));

inline std::wstring Wide(std::u16string_view text) {
    return {text.begin(), text.end()};
}
inline std::u16string Portable(std::wstring_view text) {
    return {text.begin(), text.end()};
}
