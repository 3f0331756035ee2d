/*
 * Checks the number-to-text helpers. HexText writes uppercase hexadecimal zero-padded to a minimum
 * width but keeps every digit when the value needs more. DecimalText writes an unsigned value in
 * decimal for both wchar_t and char16_t strings, up to the largest 64-bit value.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/NumberText.h"

namespace {

TEST(NumberText, HexTextPadsToItsWidthAndNeverCuts) {
    struct Case {
        uint32_t value;
        int width;
        std::string text;
    } cases[] = {
        {0, 4, "0000"},
        {0x41F, 4, "041F"},
        {0xABCDEF, 4, "ABCDEF"},
        {0x80004005, 8, "80004005"},
        {0xFFFFFFFF, 8, "FFFFFFFF"},
        {0, 0, "0"},
        {0x1F600, 4, "1F600"},
    };
    // A width of 0 still yields one digit, so zero never becomes an empty string.
    for (const Case& c : cases) {
        SCOPED_TRACE("value " + std::to_string(c.value) + ", width " + std::to_string(c.width));
        EXPECT_EQ(HexText(c.value, c.width), c.text);
    }
}

TEST(NumberText, DecimalTextWritesEveryDigit) {
    struct Case {
        unsigned long long value;
        std::wstring wide;
        std::u16string portable;
    } cases[] = {
        {0, L"0", u"0"},
        {7, L"7", u"7"},
        {1234, L"1234", u"1234"},
        {4294967295ull, L"4294967295", u"4294967295"},
        {18446744073709551615ull, L"18446744073709551615", u"18446744073709551615"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("value " + std::to_string(c.value));
        EXPECT_EQ(DecimalText<wchar_t>(c.value), c.wide);
        EXPECT_EQ(DecimalText<char16_t>(c.value), c.portable);
    }
}

}  // namespace
