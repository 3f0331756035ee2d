// Fonts of the control layer, described by face, height and style.
#pragma once

#include <windows.h>

#include <string>

#include "common/Unique.h"
#include "format/FontBlock.h"

struct FontSpec {
    std::string Face;  // cp1251
    // In the sense of LOGFONT: positive is the character-cell height, negative the
    // character height, in pixels.
    int Height = 0;
    int Charset = DEFAULT_CHARSET;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
};

UniqueFont CreateFontFrom(const FontSpec& wanted);
// A script's font block (its colour aside, which is the control's text colour).
FontSpec FontSpecOf(const FontBlock& block);
// The font every control starts with: "MS Sans Serif", 8 points.
FontSpec DefaultFontSpec();
HFONT DefaultFont();
