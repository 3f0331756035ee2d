/*
 * Reads the background window's colours, gradient direction and two labels from the script header
 * into a BackgroundSettings, and stops at the first line that fails to parse. It also works out
 * where the bottom label goes.
 */
#include "setup/startup/BackgroundSettings.h"

namespace {

Status ReadColor(const PackageScript& script, Line line, ScriptColor& color) {
    const Result<int32_t> value = ParseInteger(script.Header(line));
    if (!value) return Fail(value.Error());
    color = ColorFromInteger(*value);
    return {};
}

Status ReadLabel(const PackageScript& script, Line shownLine, Line textLine, Line fontSizeLine,
                 BackgroundLabelSettings& label) {
    label.Shown = IsFlagOn(script.Header(shownLine));
    if (!label.Shown) return {};
    label.Text = script.Header(textLine);
    const Result<FontBlock> font = ReadFontBlock(script, fontSizeLine);
    if (!font) return Fail(font.Error());
    label.Font = *font;
    return {};
}

}  // namespace

Result<BackgroundSettings> ReadBackgroundSettings(const PackageScript& script) {
    BackgroundSettings settings;
    Status status;
    // A gradient reads both colours from their own lines. A plain background reads one colour and
    // copies it into SecondColor, so both fields are always set.
    if (IsOnUnlessZero(script.Header(Line::BackgroundGradient))) {
        status = ReadColor(script, Line::GradientFirstColor, settings.FirstColor);
        if (status) status = ReadColor(script, Line::GradientSecondColor, settings.SecondColor);
    } else {
        status = ReadColor(script, Line::BackgroundColor, settings.FirstColor);
        settings.SecondColor = settings.FirstColor;
    }
    settings.Vertical = IsFlagOn(script.Header(Line::VerticalGradient));
    if (status) {
        status = ReadLabel(script, Line::ShowLabel1, Line::Label1Text, Line::Label1FontSize,
                           settings.Label1);
    }
    if (status) {
        status = ReadLabel(script, Line::ShowLabel2, Line::Label2Text, Line::Label2FontSize,
                           settings.Label2);
    }
    if (!status) return Fail(status.Error());
    return settings;
}

int32_t BottomLabelTop(int32_t windowHeight, int32_t cellHeight) {
    // The product is widened to 64 bits so it cannot overflow. For example, with height 768 and
    // cell 13: 13 x 155 / 100 = 20 (truncated), so the top is 748.
    return windowHeight - static_cast<int32_t>(int64_t{cellHeight} * 155 / 100);
}
