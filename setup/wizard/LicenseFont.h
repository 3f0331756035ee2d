// The licence text's font, from header lines 32 to 39.
#pragma once

#include <cstdint>
#include <string>

#include "setup/package/format/PackageScript.h"
#include "setup/package/format/ValueForms.h"

struct LicenseFont {
    int32_t CellHeight = 0;  // pixels
    std::string Face;        // cp1251
    ScriptColor Color;
    int32_t CharSet = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
};

// Throws SetupError when the size, colour or character set is not an integer.
LicenseFont LicenseFontFromHeader(const PackageScript& script);
