// Numbers in messages and command lines, without the printf family, which brings its whole
// formatter, floating point included, into every program that uses it (std::to_wstring and
// snprintf both go through it; std::to_string does not).
#pragma once

#include <cstdint>
#include <string>

// Upper-case hexadecimal digits, at least width of them: HexText(0x41F, 4) is "041F".
std::string HexText(uint32_t value, int width);
// Decimal digits as a wide string: WideDecimal(1234) is L"1234".
std::wstring WideDecimal(unsigned long long value);
