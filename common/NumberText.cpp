#include "common/NumberText.h"

std::string HexText(uint32_t value, int width) {
    std::string digits;
    do {
        digits.insert(digits.begin(), "0123456789ABCDEF"[value % 16]);
        value /= 16;
    } while (value != 0 || static_cast<int>(digits.size()) < width);
    return digits;
}

std::wstring WideDecimal(unsigned long long value) {
    const std::string digits = std::to_string(value);
    return std::wstring(digits.begin(), digits.end());
}
