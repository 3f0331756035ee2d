// The text form in which the clock stores its window position: a single-precision number,
// up to seven significant digits, written with the user's decimal separator.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// -150 -> "-150", 1234.5 -> "1234,5" with a comma separator, 1e8 -> "1E+08".
std::wstring FormatSingle(float value, wchar_t decimalSeparator);

// The number in text written by FormatSingle (blanks around it allowed); nothing for an empty
// text, trailing garbage, infinities or NaN.
std::optional<float> ParseSingle(std::wstring_view text, wchar_t decimalSeparator);
