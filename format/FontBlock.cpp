/*
 * Parses the size, colour and character-set lines first, in that order, and returns the first
 * error unchanged. Only then does it fill a FontBlock, converting size and colour through
 * FontCellHeight and ColorFromInteger. The four style lines are read with IsFlagOn, and the name
 * is copied as it stands.
 */
#include "format/FontBlock.h"

Result<FontBlock> ReadFontBlock(const PackageScript& script, Line sizeLine) {
    auto line = [&](FontLine part) -> const std::string& {
        return script.Header(FontBlockLine(sizeLine, part));
    };
    const Result<int32_t> size = ParseInteger(line(FontLine::Size));
    if (!size) return Fail(size.Error());
    const Result<int32_t> color = ParseInteger(line(FontLine::Color));
    if (!color) return Fail(color.Error());
    const Result<int32_t> charset = ParseInteger(line(FontLine::Charset));
    if (!charset) return Fail(charset.Error());
    FontBlock font;
    font.CellHeight = FontCellHeight(*size);
    font.Face = line(FontLine::Name);
    font.Color = ColorFromInteger(*color);
    font.Charset = *charset;
    font.Bold = IsFlagOn(line(FontLine::Bold));
    font.Italic = IsFlagOn(line(FontLine::Italic));
    font.Underline = IsFlagOn(line(FontLine::Underline));
    font.StrikeOut = IsFlagOn(line(FontLine::StrikeOut));
    return font;
}
