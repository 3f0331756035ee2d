#include "setup/package/BackgroundSettings.h"

namespace {

ScriptColor ColorLine(const PackageScript& script, int line) {
    return ColorFromInteger(ParseInteger(script.Header(line)));
}

// The label's lines from `first` on: text, size, font name, colour, character set, bold,
// italic, underline, strike-out (Label1 has its text on line 8, the rest from line 10).
BackgroundLabelSettings ReadLabel(const PackageScript& script, int shownLine, int textLine,
                                  int first) {
    BackgroundLabelSettings label;
    label.Shown = IsFlagOn(script.Header(shownLine));
    if (!label.Shown) return label;
    label.Text = script.Header(textLine);
    label.CellHeight = FontCellHeight(ParseInteger(script.Header(first)));
    label.FontName = script.Header(first + 1);
    label.Color = ColorLine(script, first + 2);
    label.Charset = ParseInteger(script.Header(first + 3));
    label.Bold = IsFlagOn(script.Header(first + 4));
    label.Italic = IsFlagOn(script.Header(first + 5));
    label.Underline = IsFlagOn(script.Header(first + 6));
    label.StrikeOut = IsFlagOn(script.Header(first + 7));
    return label;
}

}  // namespace

BackgroundSettings ReadBackgroundSettings(const PackageScript& script) {
    BackgroundSettings settings;
    if (IsOnUnlessZero(script.Header(2))) {
        settings.FirstColor = ColorLine(script, 4);
        settings.SecondColor = ColorLine(script, 5);
    } else {
        settings.FirstColor = settings.SecondColor = ColorLine(script, 3);
    }
    settings.Vertical = IsFlagOn(script.Header(48));
    settings.Label1 = ReadLabel(script, 6, 8, 10);
    settings.Label2 = ReadLabel(script, 7, 9, 18);
    return settings;
}

int32_t BottomLabelTop(int32_t windowHeight, int32_t cellHeight) {
    return windowHeight - static_cast<int32_t>(int64_t{cellHeight} * 155 / 100);
}
