/*
 * Turns the background lines of the script header into BackgroundSettings: the two gradient
 * colours, the gradient direction and two optional labels with their fonts. BottomLabelTop places
 * the second label from the window height.
 */
#include "setup/package/BackgroundSettings.h"

namespace {

ScriptColor ColorLine(const PackageScript& script, Line line) {
    return ColorFromInteger(ParseInteger(script.Header(line)));
}

BackgroundLabelSettings ReadLabel(const PackageScript& script, Line shownLine, Line textLine,
                                  Line fontSizeLine) {
    BackgroundLabelSettings label;
    label.Shown = IsFlagOn(script.Header(shownLine));
    // A hidden label keeps its default text and font, and its text and font lines are not read.
    if (!label.Shown) return label;
    label.Text = script.Header(textLine);
    label.Font = ReadFontBlock(script, fontSizeLine);
    return label;
}

}  // namespace

BackgroundSettings ReadBackgroundSettings(const PackageScript& script) {
    BackgroundSettings settings;
    if (IsOnUnlessZero(script.Header(Line::BackgroundGradient))) {
        settings.FirstColor = ColorLine(script, Line::GradientFirstColor);
        settings.SecondColor = ColorLine(script, Line::GradientSecondColor);
    } else {
        // Without the gradient flag, both ends take the one background colour, so the panel draws
        // a single colour.
        settings.FirstColor = settings.SecondColor = ColorLine(script, Line::BackgroundColor);
    }
    settings.Vertical = IsFlagOn(script.Header(Line::VerticalGradient));
    settings.Label1 = ReadLabel(script, Line::ShowLabel1, Line::Label1Text, Line::Label1FontSize);
    settings.Label2 = ReadLabel(script, Line::ShowLabel2, Line::Label2Text, Line::Label2FontSize);
    return settings;
}

int32_t BottomLabelTop(int32_t windowHeight, int32_t cellHeight) {
    // The product is taken in 64 bits so that a large cell height cannot overflow; for example,
    // window height 768 and cell 20 give 768 - 31 = 737.
    return windowHeight - static_cast<int32_t>(int64_t{cellHeight} * 155 / 100);
}
