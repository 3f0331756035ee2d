// The eight header lines of a font block (size, name, colour, character set, bold, italic,
// underline, strike-out), read into one value: Label1's, Label2's and the licence text's.
#pragma once

#include <cstdint>
#include <string>

#include "common/Result.h"
#include "format/PackageScript.h"
#include "format/ValueForms.h"

struct FontBlock {
    int32_t CellHeight = 0;  // pixels: the size x 1.55, halves to even
    std::string Face;        // cp1251
    ScriptColor Color;
    int32_t Charset = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
};

// sizeLine is the block's first line (Line::Label1FontSize, Label2FontSize, LicenseFontSize).
// Fails with "'<line>' is not a valid integer value" for the first of the size, colour and
// character-set lines, in that order, that is not an integer.
Result<FontBlock> ReadFontBlock(const PackageScript& script, Line sizeLine);
