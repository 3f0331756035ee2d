// Colours of the control layer: the script's colour form, an 0x00BBGGRR value or a system
// colour index, resolved when painting so a system colour follows the current scheme.
#pragma once

#include <windows.h>

#include <cstdint>

#include "format/ValueForms.h"

constexpr ScriptColor RgbColor(uint32_t bgr) {
    return ScriptColor{false, bgr};
}
constexpr ScriptColor SystemColor(int index) {
    return ScriptColor{true, static_cast<uint32_t>(index)};
}

COLORREF ResolveColor(ScriptColor color);
