// Numbers in messages and command lines, without the printf family, which brings its whole
// formatter, floating point included, into every program that uses it (std::to_wstring and
// snprintf both go through it; std::to_string does not).
#pragma once

#include <cstdint>
#include <string>

// Upper-case hexadecimal digits, at least width of them: HexText(0x41F, 4) is "041F".
std::string HexText(uint32_t value, int width);
// Decimal digits in the caller's kind of text: DecimalText<wchar_t>(1234) is L"1234" for a
// Win32 call, DecimalText<char16_t>(7) is u"7" for the portable code.
template <class Char>
std::basic_string<Char> DecimalText(unsigned long long value);
extern template std::basic_string<wchar_t> DecimalText<wchar_t>(unsigned long long value);
extern template std::basic_string<char16_t> DecimalText<char16_t>(unsigned long long value);
