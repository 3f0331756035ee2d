// Script texts (cp1251 bytes) at the boundary of the W functions.
#pragma once

#include <string>
#include <string_view>

#include "Cp1251_win.h"
#include "SystemText.h"

inline std::string Narrow(std::wstring_view text) {
    return SystemTextToCp1251(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}
