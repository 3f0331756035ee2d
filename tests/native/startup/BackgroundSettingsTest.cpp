// What the background window reads from the header.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/startup/BackgroundSettings.h"
#include "tests/support/ExamplePackage.h"
#include "tests/support/ValueOf.h"

namespace {

// Header lines as in the example package, with some changed.
PackageScript ScriptWith(const std::vector<std::pair<Line, std::string>>& changes) {
    // Starts from the example package, so every line a case does not name keeps its example value;
    // the unchanged values the tests below expect come from there.
    ScriptBuilder script = ExamplePackage();
    // Both label texts are set before the changes, so a case can still override them; Set returns
    // the builder, which is why the calls chain.
    script.Set(Line::Label1Text, "first").Set(Line::Label2Text, "second");
    // Changes are applied in order, so a line named twice ends with its last text.
    for (const auto& [line, text] : changes) script.Set(line, text);
    // Only the finished script is passed on, and each call starts again from a fresh example
    // package.
    return script.Script();
}

// A case with no changes expects the example's gradient colours, 16744448 then 65280, and a
// vertical direction; each other case changes one or two lines and expects how that moves the
// result.
TEST(BackgroundSettings, ColoursAndDirection) {
    struct Case {
        const char* name;
        std::vector<std::pair<Line, std::string>> changes;
        // first and second are the expected colour values; in the plain-colour case both are the
        // single background colour 8388608.
        uint32_t first, second;
        bool vertical;
    } cases[] = {
        {"gradient from the first to the second colour, top to bottom", {}, 16744448, 65280, true},
        {"BackgroundGradient \"0\": the plain colour, whatever the gradient colours say",
         {{Line::BackgroundGradient, "0"},
          {Line::GradientFirstColor, "abc"},
          {Line::GradientSecondColor, ""}},
         8388608,
         8388608,
         true},
        {"BackgroundGradient empty is on",
         {{Line::BackgroundGradient, ""}, {Line::BackgroundColor, "abc"}},
         16744448,
         65280,
         true},
        {"BackgroundGradient any text but \"0\" is on",
         {{Line::BackgroundGradient, "yes"}},
         16744448,
         65280,
         true},
        {"VerticalGradient not \"1\": left to right",
         {{Line::VerticalGradient, "0"}},
         16744448,
         65280,
         false},
        {"VerticalGradient empty: left to right",
         {{Line::VerticalGradient, ""}},
         16744448,
         65280,
         false},
        {"hexadecimal colour", {{Line::GradientFirstColor, "$FF"}}, 0xFF, 65280, true},
    };
    // SCOPED_TRACE attaches the case's name to any failure inside this iteration, so a failing row
    // can be told from the others.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ValueOf unwraps the Result, so a read that fails here fails the test rather than just
        // the case.
        const BackgroundSettings s = ValueOf(ReadBackgroundSettings(ScriptWith(c.changes)));
        // Colours given as plain numbers are fixed colours; only a negative value yields a system
        // colour, as the Labels test shows.
        EXPECT_FALSE(s.FirstColor.IsSystem);
        EXPECT_EQ(s.FirstColor.Value, c.first);
        EXPECT_EQ(s.SecondColor.Value, c.second);
        EXPECT_EQ(s.Vertical, c.vertical);
    }
}

TEST(BackgroundSettings, Labels) {
    const BackgroundSettings s = ValueOf(
        ReadBackgroundSettings(ScriptWith({{Line::Label2Italic, "1"}, {Line::Label2Bold, "0"}})));
    EXPECT_TRUE(s.Label1.Shown);
    EXPECT_EQ(s.Label1.Text, "first");
    // The expected cell heights pair font sizes with pixel heights: size 28 gives 43, and size 10
    // gives 16 below.
    EXPECT_EQ(s.Label1.Font.CellHeight, 43) << "size 28";
    EXPECT_EQ(s.Label1.Font.Face, "Arial");
    EXPECT_EQ(s.Label1.Font.Color.Value, 16776960u);
    EXPECT_EQ(s.Label1.Font.Charset, 204);
    EXPECT_TRUE(s.Label1.Font.Bold);
    EXPECT_TRUE(s.Label1.Font.Italic);
    EXPECT_FALSE(s.Label1.Font.Underline);
    EXPECT_EQ(s.Label2.Text, "second");
    EXPECT_EQ(s.Label2.Font.CellHeight, 16) << "size 10";
    EXPECT_EQ(s.Label2.Font.Face, "MS Sans Serif");
    EXPECT_EQ(s.Label2.Font.Charset, 1);
    EXPECT_FALSE(s.Label2.Font.Bold)
        << "Label2Bold \"0\" with Label2Italic \"1\": italic, not bold";
    EXPECT_TRUE(s.Label2.Font.Italic);

    // A negative colour, here -16777208, is read as the system colour with index 8 rather than as
    // a fixed value.
    const BackgroundSettings system =
        ValueOf(ReadBackgroundSettings(ScriptWith({{Line::Label2Color, "-16777208"}})));
    EXPECT_TRUE(system.Label2.Font.Color.IsSystem) << "follows the window-text colour";
    EXPECT_EQ(system.Label2.Font.Color.Value, 8u);

    // Both font sizes are no integers and would fail the read if parsed, as the next test shows; a
    // successful read therefore shows the lines of hidden labels are skipped.
    const BackgroundSettings hidden =
        ValueOf(ReadBackgroundSettings(ScriptWith({{Line::ShowLabel1, "0"},
                                                   {Line::ShowLabel2, ""},
                                                   {Line::Label1FontSize, "x"},
                                                   {Line::Label2FontSize, "y"}})));
    EXPECT_FALSE(hidden.Label1.Shown) << "a hidden label's lines are not read";
    // An empty ShowLabel2 hides the label just as "0" does for ShowLabel1.
    EXPECT_FALSE(hidden.Label2.Shown);
}

TEST(BackgroundSettings, LineThatIsNoIntegerFails) {
    struct Case {
        Line line;
        std::string text;
    } cases[] = {{Line::GradientFirstColor, "abc"}, {Line::GradientSecondColor, ""},
                 {Line::Label1FontSize, "12pt"},    {Line::Label1Color, "white"},
                 {Line::Label1Charset, " "},        {Line::Label2FontSize, "1e3"},
                 {Line::Label2Color, "--1"},        {Line::Label2Charset, "x"}};
    // Each case breaks exactly one line, so the error it expects can only come from that line.
    for (const Case& c : cases) {
        // The trace gives the header line's number and the exact text, including an empty text or
        // a single blank.
        SCOPED_TRACE(testing::Message() << "line " << LineNumber(c.line) << " '" << c.text << "'");
        const Result<BackgroundSettings> settings =
            ReadBackgroundSettings(ScriptWith({{c.line, c.text}}));
        // The Result converts to false when the read failed; ASSERT stops the test here, so
        // Error() on the next line is never called on a success.
        ASSERT_FALSE(settings) << "no error";
        // The message quotes the text as written, with nothing trimmed: a single blank appears as
        // ' '.
        EXPECT_EQ(settings.Error(), "'" + c.text + "' is not a valid integer value");
    }
}

TEST(BackgroundSettings, BottomLabelSitsItsCellHeightTimes155AboveTheBottom) {
    // BottomLabelTop(height, cellHeight) subtracts cellHeight × 1.55 rounded down: 768 − 24 = 744,
    // 1024 − 71 = 953, 1024 − 31 = 993.
    EXPECT_EQ(BottomLabelTop(768, 16), 744);   // 16 x 1.55 = 24.8 -> 24
    EXPECT_EQ(BottomLabelTop(1024, 46), 953);  // 46 x 1.55 = 71.3 -> 71
    EXPECT_EQ(BottomLabelTop(1024, 20), 993);  // exactly 31
}

}  // namespace
