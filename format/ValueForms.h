// The value forms of script lines: flag, integer, colour, font size.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/Result.h"

// A flag is on only when the line is exactly "1".
bool IsFlagOn(std::string_view line);
// Line::BackgroundGradient alone is on unless it is exactly "0".
bool IsOnUnlessZero(std::string_view line);

// Signed 32-bit integer: leading blanks, an optional sign, then decimal digits or "$" and
// hexadecimal digits. Anything else (empty, overflow, trailing text) fails with
// "'<line>' is not a valid integer value".
Result<int32_t> ParseInteger(std::string_view line);
// The same test, without the message.
bool TryParseInteger(std::string_view line, int32_t& value);

// A colour line: 0x00BBGGRR when not negative; a negative value names the system colour
// whose index is its low byte.
struct ScriptColor {
    bool IsSystem = false;
    uint32_t Value = 0;  // COLORREF, or the system colour index when IsSystem
};
ScriptColor ColorFromInteger(int32_t value);

// Character-cell height in pixels of a script font size: size x 1.55, rounded to the
// nearest integer with halves going to the even neighbour (8 -> 12, 10 -> 16, 28 -> 43).
int32_t FontCellHeight(int32_t size);
