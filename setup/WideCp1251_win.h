// Script texts at the boundary of the W functions: setup keeps every text as cp1251 bytes and
// decodes it to UTF-16 at each Win32 call.
#pragma once

#include <string>
#include <string_view>

#include "common/WideText_win.h"
#include "format/Cp1251.h"
#include "format/SystemText.h"

inline std::wstring WidenCp1251(std::string_view cp1251) {
    return Wide(DecodeCp1251(cp1251));
}
// A character cp1251 lacks becomes '?'.
inline std::string Narrow(std::wstring_view text) {
    return SystemTextToCp1251(Portable(text));
}
