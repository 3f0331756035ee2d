// The text form in which the clock stores its window position: a single-precision number,
// up to seven significant digits, written with the user's decimal separator. Written and read
// here without the C++ library's number conversions, whose tables alone are several times the
// size of the clock's own code.
#pragma once

#include <optional>
#include <string_view>

// Room for the longest form, "-1.175494E-38", and its terminating zero.
struct SingleText {
    wchar_t Chars[16] = {};

    std::wstring_view View() const { return Chars; }
};

// -150 -> "-150", 1234.5 -> "1234,5" with a comma separator, 1e8 -> "1E+08": the value rounded
// to seven significant digits (halves to even), written as printf's "%.7G" writes it.
SingleText FormatSingle(float value, wchar_t decimalSeparator);

// The number in text written by FormatSingle (blanks around it allowed); nothing for an empty
// text, trailing garbage, or a number beyond the range of a float. A text that is exactly a
// double, as integers and halves are, gives the nearest float; any other comes out within a
// unit in the last place of it.
std::optional<float> ParseSingle(std::wstring_view text, wchar_t decimalSeparator);
