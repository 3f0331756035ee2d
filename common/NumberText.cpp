#include "common/NumberText.h"

#include <iterator>

std::string HexText(uint32_t value, int width) {
    std::string digits;
    do {
        digits.insert(digits.begin(), "0123456789ABCDEF"[value % 16]);
        value /= 16;
    } while (value != 0 || static_cast<int>(digits.size()) < width);
    return digits;
}

template <class Char>
std::basic_string<Char> DecimalText(unsigned long long value) {
    // Divided by ten in four 16-bit pieces, each step in 32 bits: a 64-bit division brings the
    // run-time library's into the 32-bit programs.
    uint32_t pieces[4] = {
        static_cast<uint32_t>(value >> 48), static_cast<uint32_t>(value >> 32) & 0xFFFF,
        static_cast<uint32_t>(value >> 16) & 0xFFFF, static_cast<uint32_t>(value) & 0xFFFF};
    Char digits[20];  // the most an unsigned 64-bit number has
    Char* first = std::end(digits);
    bool more = true;
    while (more) {
        uint32_t rest = 0;
        more = false;
        for (uint32_t& piece : pieces) {
            const uint32_t part = rest << 16 | piece;
            piece = part / 10;
            rest = part % 10;
            if (piece != 0) more = true;
        }
        *--first = static_cast<Char>('0' + rest);
    }
    return {first, std::end(digits)};
}

template std::basic_string<wchar_t> DecimalText<wchar_t>(unsigned long long value);
template std::basic_string<char16_t> DecimalText<char16_t>(unsigned long long value);
