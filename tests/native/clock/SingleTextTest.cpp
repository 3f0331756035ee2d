#include <gtest/gtest.h>

#include <string>

#include "clock/SingleText.h"

namespace {
std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}
}  // namespace

TEST(SingleText, FormatsLikeTheStoredPositions) {
    struct Case {
        float value;
        wchar_t separator;
        const wchar_t* text;
    } cases[] = {
        {1800, L'.', L"1800"},
        {-150, L'.', L"-150"},
        {0, L'.', L"0"},
        {-0.0f, L'.', L"0"},
        {1234.5f, L',', L"1234,5"},
        {0.25f, L'.', L"0.25"},
        {12345678, L'.', L"1.234568E+07"},
        {19185, L',', L"19185"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Narrow(FormatSingle(c.value, c.separator)), Narrow(c.text));
    }
}

TEST(SingleText, ParsesNumbersAndRejectsTheRest) {
    struct Case {
        const wchar_t* text;
        wchar_t separator;
        bool valid;
        float value;
    } cases[] = {
        // valid
        {L"1800", L'.', true, 1800},
        {L"-150", L'.', true, -150},
        {L"  42 ", L'.', true, 42},
        {L"+7", L'.', true, 7},
        {L"1234,5", L',', true, 1234.5f},
        {L"1.234568E+07", L'.', true, 12345680},
        // not numbers
        {L"", L'.', false, 0},
        {L"   ", L'.', false, 0},
        {L"abc", L'.', false, 0},
        {L"12px", L'.', false, 0},
        {L"1234.5", L',', false, 0},
        {L"1e40", L'.', false, 0},
        {L"--1", L'.', false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        const auto parsed = ParseSingle(c.text, c.separator);
        EXPECT_EQ(parsed.has_value(), c.valid);
        if (parsed && c.valid) {
            EXPECT_EQ(*parsed, c.value);
        }
    }
}

TEST(SingleText, RoundTripsEveryPixelPosition) {
    for (int pixel = -2000; pixel <= 8000; ++pixel) {
        const float twips = pixel * 15.0f;
        const auto back = ParseSingle(FormatSingle(twips, L','), L',');
        ASSERT_TRUE(back.has_value()) << twips;
        ASSERT_EQ(*back, twips);
    }
}
