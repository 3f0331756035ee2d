// Texts at the boundary of the W functions: script texts are cp1251 bytes, the portable code
// speaks UTF-16 as char16_t, Win32 as wchar_t (the same 16-bit units on Windows).
#pragma once

#include <string>
#include <string_view>

#include "setup/package/format/Cp1251.h"
#include "setup/package/format/SystemText.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t));

inline std::wstring Wide(std::u16string_view text) {
    return {text.begin(), text.end()};
}
inline std::u16string Portable(std::wstring_view text) {
    return {text.begin(), text.end()};
}

inline std::wstring WidenCp1251(std::string_view cp1251) {
    return Wide(DecodeCp1251(cp1251));
}
// A character cp1251 lacks becomes '?'.
inline std::string Narrow(std::wstring_view text) {
    return SystemTextToCp1251(Portable(text));
}
