#include "setup/wizard/LicenseFont.h"

LicenseFont LicenseFontFromHeader(const PackageScript& script) {
    LicenseFont font;
    font.CellHeight = FontCellHeight(ParseInteger(script.Header(32)));
    font.Face = script.Header(33);
    font.Color = ColorFromInteger(ParseInteger(script.Header(34)));
    font.CharSet = ParseInteger(script.Header(35));
    font.Bold = IsFlagOn(script.Header(36));
    font.Italic = IsFlagOn(script.Header(37));
    font.Underline = IsFlagOn(script.Header(38));
    font.StrikeOut = IsFlagOn(script.Header(39));
    return font;
}
