// Script texts (cp1251 bytes) at the boundary of the W functions.
#pragma once

#include <string>
#include <string_view>

#include "Cp1251.h"

inline std::wstring WidenCp1251(std::string_view cp1251) {
    const std::u16string text = DecodeCp1251(cp1251);
    return std::wstring(text.begin(), text.end());
}
