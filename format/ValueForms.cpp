#include "format/ValueForms.h"

#include <cstdint>
#include <limits>
#include <string>

bool IsFlagOn(std::string_view line) {
    return line == "1";
}

bool IsOnUnlessZero(std::string_view line) {
    return line != "0";
}

bool TryParseInteger(std::string_view line, int32_t& value) {
    size_t pos = 0;
    while (pos < line.size() && line[pos] == ' ') ++pos;
    bool negative = false;
    if (pos < line.size() && (line[pos] == '+' || line[pos] == '-')) {
        negative = line[pos] == '-';
        ++pos;
    }
    bool hex = false;
    if (pos < line.size() && line[pos] == '$') {
        hex = true;
        ++pos;
    }
    if (pos == line.size()) return false;

    // Decimal must fit the signed range; hexadecimal is a 32-bit pattern, so "$FFFFFFFF"
    // is -1 and a system colour can be written as "$FF000008".
    const uint64_t limit = hex ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
    uint64_t magnitude = 0;
    for (; pos < line.size(); ++pos) {
        const char c = line[pos];
        unsigned digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (hex && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (hex && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return false;
        }
        magnitude = magnitude * (hex ? 16 : 10) + digit;
        if (magnitude > limit) return false;
    }
    const uint32_t bits = static_cast<uint32_t>(negative ? 0u - magnitude : magnitude);
    value = static_cast<int32_t>(bits);
    return true;
}

Result<int32_t> ParseInteger(std::string_view line) {
    int32_t value = 0;
    if (!TryParseInteger(line, value)) {
        return Fail(std::string("'").append(line) + "' is not a valid integer value");
    }
    return value;
}

ScriptColor ColorFromInteger(int32_t value) {
    if (value < 0) return {true, static_cast<uint32_t>(value) & 0xFF};
    return {false, static_cast<uint32_t>(value)};
}

int32_t FontCellHeight(int32_t size) {
    // size x 1.55 in hundredths, rounded to the nearest whole number with halves to even.
    // Integer arithmetic, because 1.55 has no exact binary form and a double misrounds halves.
    // Whole hundreds and the rest apart, so that only 32-bit numbers are divided: a 64-bit
    // division brings the run-time library's into the 32-bit programs.
    const int32_t fraction = size % 100 * 155;  // hundredths, of the same sign as size
    int64_t whole = int64_t{size / 100} * 155 + fraction / 100;
    int32_t rest = fraction % 100;
    if (rest < 0) {
        whole -= 1;
        rest += 100;
    }
    if (rest > 50 || (rest == 50 && (whole & 1) != 0)) whole += 1;
    // Sizes beyond a billion cannot name a real font; keep the result inside the type.
    if (whole > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (whole < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(whole);
}
