// What the background window reads from the header.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/package/BackgroundSettings.h"
#include "setup/package/format/SetupError.h"

namespace {

// Header lines as in the example package, with some changed.
PackageScript ScriptWith(const std::vector<std::pair<int, std::string>>& changes) {
    PackageScript script;
    script.HeaderLines = std::vector<std::string>(kHeaderLineCount);
    const std::pair<int, std::string> lines[] = {{1, "1"},
                                                 {2, "1"},
                                                 {3, "8388608"},
                                                 {4, "16744448"},
                                                 {5, "65280"},
                                                 {6, "1"},
                                                 {7, "1"},
                                                 {8, "first"},
                                                 {9, "second"},
                                                 {10, "28"},
                                                 {11, "Arial"},
                                                 {12, "16776960"},
                                                 {13, "204"},
                                                 {14, "1"},
                                                 {15, "1"},
                                                 {16, "0"},
                                                 {17, "0"},
                                                 {18, "10"},
                                                 {19, "MS Sans Serif"},
                                                 {20, "16777215"},
                                                 {21, "1"},
                                                 {22, "0"},
                                                 {23, "0"},
                                                 {24, "0"},
                                                 {25, "0"},
                                                 {48, "1"}};
    for (const auto& [line, text] : lines) script.HeaderLines[line] = text;
    for (const auto& [line, text] : changes) script.HeaderLines[line] = text;
    return script;
}

TEST(BackgroundSettings, ColoursAndDirection) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::string>> changes;
        uint32_t first, second;
        bool vertical;
    } cases[] = {
        {"gradient from lines 4 to 5, top to bottom", {}, 16744448, 65280, true},
        {"line 2 \"0\": plain colour of line 3, whatever 4 and 5 say",
         {{2, "0"}, {4, "abc"}, {5, ""}},
         8388608,
         8388608,
         true},
        {"line 2 empty is on", {{2, ""}, {3, "abc"}}, 16744448, 65280, true},
        {"line 2 any text but \"0\" is on", {{2, "yes"}}, 16744448, 65280, true},
        {"line 48 not \"1\": left to right", {{48, "0"}}, 16744448, 65280, false},
        {"line 48 empty: left to right", {{48, ""}}, 16744448, 65280, false},
        {"hexadecimal colour", {{4, "$FF"}}, 0xFF, 65280, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BackgroundSettings s = ReadBackgroundSettings(ScriptWith(c.changes));
        EXPECT_FALSE(s.FirstColor.IsSystem);
        EXPECT_EQ(s.FirstColor.Value, c.first);
        EXPECT_EQ(s.SecondColor.Value, c.second);
        EXPECT_EQ(s.Vertical, c.vertical);
    }
}

TEST(BackgroundSettings, Labels) {
    const BackgroundSettings s = ReadBackgroundSettings(ScriptWith({{23, "1"}, {22, "0"}}));
    EXPECT_TRUE(s.Label1.Shown);
    EXPECT_EQ(s.Label1.Text, "first");
    EXPECT_EQ(s.Label1.CellHeight, 43) << "size 28";
    EXPECT_EQ(s.Label1.FontName, "Arial");
    EXPECT_EQ(s.Label1.Color.Value, 16776960u);
    EXPECT_EQ(s.Label1.Charset, 204);
    EXPECT_TRUE(s.Label1.Bold);
    EXPECT_TRUE(s.Label1.Italic);
    EXPECT_FALSE(s.Label1.Underline);
    EXPECT_EQ(s.Label2.Text, "second");
    EXPECT_EQ(s.Label2.CellHeight, 16) << "size 10";
    EXPECT_EQ(s.Label2.FontName, "MS Sans Serif");
    EXPECT_EQ(s.Label2.Charset, 1);
    EXPECT_FALSE(s.Label2.Bold) << "line 22 \"0\" with line 23 \"1\": italic, not bold";
    EXPECT_TRUE(s.Label2.Italic);

    const BackgroundSettings system = ReadBackgroundSettings(ScriptWith({{20, "-16777208"}}));
    EXPECT_TRUE(system.Label2.Color.IsSystem) << "follows the window-text colour";
    EXPECT_EQ(system.Label2.Color.Value, 8u);

    const BackgroundSettings hidden =
        ReadBackgroundSettings(ScriptWith({{6, "0"}, {7, ""}, {10, "x"}, {18, "y"}}));
    EXPECT_FALSE(hidden.Label1.Shown) << "a hidden label's lines are not read";
    EXPECT_FALSE(hidden.Label2.Shown);
}

TEST(BackgroundSettings, LineThatIsNoIntegerThrows) {
    struct Case {
        int line;
        std::string text;
    } cases[] = {{4, "abc"}, {5, ""},     {10, "12pt"}, {12, "white"},
                 {13, " "},  {18, "1e3"}, {20, "--1"},  {21, "x"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line << " '" << c.text << "'");
        try {
            ReadBackgroundSettings(ScriptWith({{c.line, c.text}}));
            ADD_FAILURE() << "no error";
        } catch (const SetupError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + c.text + "' is not a valid integer value");
        }
    }
}

TEST(BackgroundSettings, BottomLabelSitsItsCellHeightTimes155AboveTheBottom) {
    EXPECT_EQ(BottomLabelTop(768, 16), 744);   // 16 x 1.55 = 24.8 -> 24
    EXPECT_EQ(BottomLabelTop(1024, 46), 953);  // 46 x 1.55 = 71.3 -> 71
    EXPECT_EQ(BottomLabelTop(1024, 20), 993);  // exactly 31
}

}  // namespace
