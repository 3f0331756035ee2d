// What the background window takes from the header (the lines from Line::BackgroundGradient to
// Line::Label2StrikeOut, and Line::VerticalGradient), read in the order the window applies it.
#pragma once

#include <cstdint>
#include <string>

#include "common/Result.h"
#include "format/FontBlock.h"
#include "format/PackageScript.h"
#include "format/ValueForms.h"

struct BackgroundLabelSettings {
    bool Shown = false;
    std::string Text;  // cp1251
    FontBlock Font;
};

struct BackgroundSettings {
    ScriptColor FirstColor;
    ScriptColor SecondColor;
    bool Vertical = false;  // top to bottom; otherwise left to right
    BackgroundLabelSettings Label1;
    BackgroundLabelSettings Label2;
};

// Fails with "'<line>' is not a valid integer value" for the first colour, size or character
// set line that must be read and is not an integer. Lines of a hidden label, and the colours
// that the plain/gradient choice leaves out, are not read.
Result<BackgroundSettings> ReadBackgroundSettings(const PackageScript& script);

// Label2's y on the background: the window's outer height less its cell height x 1.55,
// truncated.
int32_t BottomLabelTop(int32_t windowHeight, int32_t cellHeight);
