/*
 * Encodes UTF-16 text as cp1251 in one go, and only when that fails, unit by unit, putting '?' for
 * each unit that fails.
 */
#include "format/SystemText.h"

#include "format/Cp1251.h"

std::string SystemTextToCp1251(std::u16string_view text) {
    if (Result<std::string> whole = EncodeCp1251(text)) return std::move(*whole);
    std::string result;
    result.reserve(text.size());
    for (char16_t c : text) {
        const Result<std::string> one = EncodeCp1251(std::u16string_view(&c, 1));
        result += one ? *one : "?";
    }
    return result;
}
