/*
 * Checks the text forms that script values take: two readings of flag lines, integers in decimal
 * or $-prefixed hexadecimal, integer colours that are either RGB or system colours, and the
 * conversion from font size to cell height. Each test is a table of inputs with their expected
 * results.
 */
#include <gtest/gtest.h>

#include <string>

#include "format/ValueForms.h"

namespace {

// IsFlagOn is true only for exactly "1", and IsOnUnlessZero is false only for exactly "0". Spaces,
// leading zeros and words all fall to each function's default side.
TEST(ValueForms, FlagsAreOnOnlyForTheirOneText) {
    struct Case {
        const char* line;
        bool flag;
        bool onUnlessZero;
    } cases[] = {
        {"1", true, true},   {"0", false, false}, {"", false, true},     {" 1", false, true},
        {"1 ", false, true}, {"01", false, true}, {"true", false, true}, {"00", false, true},
        {"-1", false, true}, {"2", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("line '") + c.line + "'");
        EXPECT_EQ(IsFlagOn(c.line), c.flag);
        EXPECT_EQ(IsOnUnlessZero(c.line), c.onUnlessZero);
    }
}

// Leading spaces and one sign are accepted; tabs and trailing spaces are not. Hex digits form a
// 32-bit pattern, so $FFFFFFFF is -1, leading zeros may run past eight digits, and the sign
// applies to the pattern, giving -$10 = -16. Both functions must agree on every case, and
// ParseInteger's error quotes the line exactly as given.
TEST(ValueForms, ParsesIntegers) {
    struct Case {
        const char* line;
        bool valid;
        int32_t value;
    } cases[] = {
        // valid decimal
        {"0", true, 0},
        {"2", true, 2},
        {" 2", true, 2},
        {"   -3", true, -3},
        {"+7", true, 7},
        {"007", true, 7},
        {"80384", true, 80384},
        {"-16777208", true, -16777208},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        // valid hexadecimal: a 32-bit pattern
        {"$1F", true, 31},
        {"$ff", true, 255},
        {" -$10", true, -16},
        {"$7FFFFFFF", true, 2147483647},
        {"$FFFFFFFF", true, -1},
        {"$FF000008", true, -16777208},
        {"$000000000001", true, 1},
        // invalid
        {"", false, 0},
        {" ", false, 0},
        {"-", false, 0},
        {"+", false, 0},
        {"$", false, 0},
        {"-$", false, 0},
        {"abc", false, 0},
        {"1.5", false, 0},
        {"2 ", false, 0},
        {"\t2", false, 0},
        {"1e3", false, 0},
        {"0x10", false, 0},
        {"$G", false, 0},
        {"--1", false, 0},
        {"- 1", false, 0},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"$100000000", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("line '") + c.line + "'");
        // 12345 is only a starting value; it is not compared when the line is invalid.
        int32_t value = 12345;
        EXPECT_EQ(TryParseInteger(c.line, value), c.valid);
        if (c.valid) {
            EXPECT_EQ(value, c.value);
            const Result<int32_t> parsed = ParseInteger(c.line);
            ASSERT_TRUE(parsed) << parsed.Error();
            EXPECT_EQ(*parsed, c.value);
        } else {
            const Result<int32_t> parsed = ParseInteger(c.line);
            ASSERT_FALSE(parsed) << "expected an error, got " << *parsed;
            EXPECT_EQ(parsed.Error(), std::string("'") + c.line + "' is not a valid integer value");
        }
    }
}

// Non-negative values are RGB as they stand. For negative ones the expected index equals the low
// byte of the 32-bit pattern: -16777208 is $FF000008 and gives 8.
TEST(ValueForms, ColoursAreRgbOrSystemColours) {
    struct Case {
        int32_t value;
        bool isSystem;
        uint32_t expected;
    } cases[] = {
        {0, false, 0},
        {8388608, false, 0x800000},
        {16744448, false, 0xFF8000},
        {16777215, false, 0xFFFFFF},
        {-16777208, true, 8},  // window text
        {-16777201, true, 15},
        {-1, true, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const ScriptColor color = ColorFromInteger(c.value);
        EXPECT_EQ(color.IsSystem, c.isSystem);
        EXPECT_EQ(color.Value, c.expected);
    }
}

// Negative sizes give the negated height of the same positive size, and zero stays zero.
TEST(ValueForms, FontSizesBecomeCellHeightsWithHalvesToEven) {
    struct Case {
        int32_t size;
        int32_t height;
    } cases[] = {
        {0, 0},
        {1, 2},
        {2, 3},
        {8, 12},
        {9, 14},
        {10, 16},
        {12, 19},
        {14, 22},
        {18, 28},
        {20, 31},
        {28, 43},
        {30, 46},
        {50, 78},
        {70, 108},
        {-8, -12},
        {-10, -16},
        {-30, -46},
        {-1, -2},
        {2147483647, 2147483647},  // far beyond any font: held at the type's limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(FontCellHeight(c.size), c.height);
    }
}

}  // namespace
