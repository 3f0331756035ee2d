/*
 * Reads one font's header lines into a FontBlock, finding each line from the line of its size: the
 * cell height from the size, then face, colour, charset and four style flags.
 */
#include "setup/package/format/FontBlock.h"

FontBlock ReadFontBlock(const PackageScript& script, Line sizeLine) {
    auto line = [&](FontLine part) -> const std::string& {
        return script.Header(FontBlockLine(sizeLine, part));
    };
    FontBlock font;
    font.CellHeight = FontCellHeight(ParseInteger(line(FontLine::Size)));
    font.Face = line(FontLine::Name);
    font.Color = ColorFromInteger(ParseInteger(line(FontLine::Color)));
    font.Charset = ParseInteger(line(FontLine::Charset));
    font.Bold = IsFlagOn(line(FontLine::Bold));
    font.Italic = IsFlagOn(line(FontLine::Italic));
    font.Underline = IsFlagOn(line(FontLine::Underline));
    font.StrikeOut = IsFlagOn(line(FontLine::StrikeOut));
    return font;
}
