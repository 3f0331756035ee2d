#include "Font_win.h"

#include <algorithm>

#include "Cp1251.h"

UniqueFont CreateFontFrom(const FontSpec& spec) {
    LOGFONTW font{};
    font.lfHeight = spec.Height;
    font.lfWeight = spec.Bold ? FW_BOLD : FW_NORMAL;
    font.lfItalic = spec.Italic;
    font.lfUnderline = spec.Underline;
    font.lfStrikeOut = spec.StrikeOut;
    font.lfCharSet = static_cast<BYTE>(spec.Charset);
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    const std::u16string face = DecodeCp1251(spec.Face);
    const size_t length = std::min(face.size(), static_cast<size_t>(LF_FACESIZE - 1));
    std::copy_n(face.begin(), length, font.lfFaceName);
    return UniqueFont(::CreateFontIndirectW(&font));
}

FontSpec DefaultFontSpec() {
    FontSpec spec;
    spec.Face = "MS Sans Serif";
    spec.Height = -11;
    return spec;
}

HFONT DefaultFont() {
    static const UniqueFont font = CreateFontFrom(DefaultFontSpec());
    return font.Get();
}
