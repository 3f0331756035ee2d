// The eight lines of a font block, read here through the licence text's block.
#include <gtest/gtest.h>

#include "format/FontBlock.h"
#include "tests/support/ScriptBuilder.h"
#include "tests/support/ValueOf.h"

namespace {

// Sets all eight lines of the licence font block. The face and styles are fixed (bold and
// strike-out on, italic and underline off), so the cases vary only size, colour and charset.
PackageScript ScriptWithFont(const char* size, const char* color, const char* charSet) {
    return ScriptBuilder()
        .Set(Line::LicenseFontSize, size)
        .Set(Line::LicenseFontName, "Arial")
        .Set(Line::LicenseColor, color)
        .Set(Line::LicenseCharset, charSet)
        .Set(Line::LicenseBold, "1")
        .Set(Line::LicenseItalic, "0")
        .Set(Line::LicenseUnderline, "0")
        .Set(Line::LicenseStrikeOut, "1")
        .Script();
}

}  // namespace

// "-16777208" is 0xFF000008 taken as 32 bits, and is expected as a system colour whose Value is
// its low part, 8. "$FF0000" is read as hexadecimal, and " +11" shows that a leading blank and a
// plus sign are accepted.
TEST(FontBlock, ReadsSizeColourAndStyleFromTheHeader) {
    struct Case {
        const char* size;
        const char* color;
        int32_t height;
        bool systemColor;
        uint32_t colorValue;
    } cases[] = {
        {"8", "-16777208", 12, true, 8},  // window-text colour
        {"10", "255", 16, false, 255},
        {"30", "$FF0000", 46, false, 0xFF0000},
        {" +11", "0", 17, false, 0},  // 17.05
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("size ") + c.size);
        FontBlock font =
            ValueOf(ReadFontBlock(ScriptWithFont(c.size, c.color, "204"), Line::LicenseFontSize));
        EXPECT_EQ(font.CellHeight, c.height);
        EXPECT_EQ(font.Color.IsSystem, c.systemColor);
        EXPECT_EQ(font.Color.Value, c.colorValue);
        EXPECT_EQ(font.Face, "Arial");
        EXPECT_EQ(font.Charset, 204);
        EXPECT_TRUE(font.Bold);
        EXPECT_FALSE(font.Italic);
        EXPECT_FALSE(font.Underline);
        EXPECT_TRUE(font.StrikeOut);
    }
}

// If any of the three integer lines fails to convert, the whole read fails with the conversion's
// message as it stands, compared whole; "1O" holds a letter O, not a zero.
TEST(FontBlock, BadIntegerLinesFailWithTheConversionMessage) {
    struct Case {
        const char* size;
        const char* color;
        const char* charSet;
        const char* message;
    } cases[] = {
        {"1O", "0", "1", "'1O' is not a valid integer value"},
        {"8", "", "1", "'' is not a valid integer value"},
        {"8", "0", "Cyrillic", "'Cyrillic' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const Result<FontBlock> font =
            ReadFontBlock(ScriptWithFont(c.size, c.color, c.charSet), Line::LicenseFontSize);
        ASSERT_FALSE(font) << "no error";
        EXPECT_EQ(font.Error(), c.message);
    }
}
