/*
 * Builds GDI fonts from a FontSpec through a LOGFONTW whose face name is decoded from cp1251. Also
 * keeps one default font for the whole process, created on first use.
 */
#include "setup/controls/Font_win.h"

#include <algorithm>

#include "format/Cp1251.h"

UniqueFont CreateFontFrom(const FontSpec& wanted) {
    LOGFONTW font{};
    font.lfHeight = wanted.Height;
    font.lfWeight = wanted.Bold ? FW_BOLD : FW_NORMAL;
    font.lfItalic = wanted.Italic;
    font.lfUnderline = wanted.Underline;
    font.lfStrikeOut = wanted.StrikeOut;
    font.lfCharSet = static_cast<BYTE>(wanted.Charset);
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    const std::u16string face = DecodeCp1251(wanted.Face);
    // Stops one short of LF_FACESIZE (32), so at most 31 characters are copied and the last slot
    // of the zeroed array stays the terminator.
    const size_t length = std::min(face.size(), static_cast<size_t>(LF_FACESIZE - 1));
    std::copy_n(face.begin(), length, font.lfFaceName);
    return UniqueFont(::CreateFontIndirectW(&font));
}

FontSpec FontSpecOf(const FontBlock& block) {
    return {block.Face,   block.CellHeight, block.Charset,  block.Bold,
            block.Italic, block.Underline,  block.StrikeOut};
}

FontSpec DefaultFontSpec() {
    FontSpec wanted;
    wanted.Face = "MS Sans Serif";
    // A negative value means a character height of 11 pixels, which is about 8 points at 96 dots
    // per inch.
    wanted.Height = -11;
    return wanted;
}

HFONT DefaultFont() {
    // Created on the first call and kept until the process ends.
    static const UniqueFont font = CreateFontFrom(DefaultFontSpec());
    return font.Get();
}
