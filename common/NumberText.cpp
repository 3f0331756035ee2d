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
    Char digits[20];  // the most an unsigned 64-bit number has
    Char* first = std::end(digits);
    do {
        *--first = static_cast<Char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return {first, std::end(digits)};
}

template std::basic_string<wchar_t> DecimalText<wchar_t>(unsigned long long value);
template std::basic_string<char16_t> DecimalText<char16_t>(unsigned long long value);
