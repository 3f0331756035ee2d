// Texts at the boundary of the W functions: the portable code speaks UTF-16 as char16_t, Win32
// as wchar_t (the same 16-bit units on Windows).
#pragma once

#include <string>
#include <string_view>

static_assert(sizeof(wchar_t) == sizeof(char16_t));

// Built from the same units read as the other type, so that only the (pointer, length)
// constructor each string type has anyway is used, not a converting one for every caller.
inline std::wstring Wide(std::u16string_view text) {
    return {reinterpret_cast<const wchar_t*>(text.data()), text.size()};
}
inline std::u16string Portable(std::wstring_view text) {
    return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}
// The same units without a copy, for a portable function that only reads them.
inline std::u16string_view PortableView(std::wstring_view text) {
    return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}
