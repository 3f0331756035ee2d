/*
 * Tests the clock's own float text conversion, FormatSingle and ParseSingle, which take the
 * decimal separator as an argument. Fixed cases pin the output form and the parsing rules. A sweep
 * over whole-pixel positions checks that formatting then parsing returns the same float. Tens of
 * thousands of random finite floats are then compared with std::to_chars and std::from_chars as
 * the reference for both directions.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "clock/SingleText.h"

namespace {
// Truncates each wide character to a char, which keeps ASCII text unchanged; used only so compared
// strings print readably.
std::string Narrow(std::wstring_view text) {
    return std::string(text.begin(), text.end());
}

// What the C++ library writes for "%.7G", with `separator` for the point: the reference the
// clock's own conversion must match.
std::string LibraryText(float value, char separator) {
    // Room for a signed seven-digit mantissa with a signed two-digit exponent, such as
    // -1.234568e+38.
    char buffer[32];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7).ptr;
    std::string text(buffer, end);
    // Swaps the point for the separator and the library's lowercase e for E, so 12345678 becomes
    // 1.234568E+07.
    for (char& c : text) c = c == '.' ? separator : c == 'e' ? 'E' : c;
    // The library writes negative zero as -0, while the clock writes plain 0, as the -0.0f case
    // expects.
    return text == "-0" ? "0" : text;
}
}  // namespace

// 12345678 has eight significant digits, one more than allowed, so it rounds to 1.234568 and
// switches to exponent form; 19185 fits and stays fixed.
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
        EXPECT_EQ(Narrow(FormatSingle(c.value, c.separator).View()), Narrow(c.text));
    }
}

// Surrounding spaces are allowed, but inner spaces, a second separator, a lone sign or exponent,
// and a point when the separator is ',' are not. Magnitudes beyond float range (1e40, 4e38) or
// below the smallest nonzero float (1e-50) are rejected, while 1E-45 still parses.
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
        {L".5", L'.', true, 0.5f},
        {L"5.", L'.', true, 5},
        {L"-0,25", L',', true, -0.25f},
        {L"0.000125", L'.', true, 0.000125f},
        {L"00012", L'.', true, 12},
        {L"1E-3", L'.', true, 0.001f},
        {L"2e+3", L'.', true, 2000},
        {L"0", L'.', true, 0},
        {L"123456789012345678901234", L'.', true, 123456789012345678901234.0f},
        {L"1E-45", L'.', true, 1e-45f},
        // not numbers
        {L"", L'.', false, 0},
        {L"   ", L'.', false, 0},
        {L"abc", L'.', false, 0},
        {L"12px", L'.', false, 0},
        {L"1234.5", L',', false, 0},
        {L"1e40", L'.', false, 0},
        {L"--1", L'.', false, 0},
        {L"-", L'.', false, 0},
        {L".", L'.', false, 0},
        {L"1e", L'.', false, 0},
        {L"1e+", L'.', false, 0},
        {L"1.5.5", L'.', false, 0},
        {L"1 2", L'.', false, 0},
        {L"1e-50", L'.', false, 0},
        {L"4e38", L'.', false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        const auto parsed = ParseSingle(c.text, c.separator);
        EXPECT_EQ(parsed.has_value(), c.valid);
        // The expected value is compared only when parsing succeeded, so the 0 given for rejected
        // texts is never checked.
        if (parsed && c.valid) {
            EXPECT_EQ(*parsed, c.value);
        }
    }
}

TEST(SingleText, RoundTripsEveryPixelPosition) {
    // Pixels -2000 to 8000 at 15 twips each span -30000 to 120000 twips, all whole numbers, and
    // each must come back exactly after formatting with ','.
    for (int pixel = -2000; pixel <= 8000; ++pixel) {
        const float twips = pixel * 15.0f;
        const auto back = ParseSingle(FormatSingle(twips, L',').View(), L',');
        ASSERT_TRUE(back.has_value()) << twips;
        ASSERT_EQ(*back, twips);
    }
}

// The clock writes and reads these numbers with its own code, not the library's: both must
// agree with the library on awkward values (ties, carries into a new power of ten, the edges
// of fixed and exponent notation, subnormals) and on random floats of every magnitude.
TEST(SingleText, AgreesWithTheLibrary) {
    std::vector<float> values = {
        1234567.5f,     1234568.5f,  9999999.5f,      9999999.f,      99999.995f,
        0.0001f,        0.00001f,    0.000099999995f, 1e-45f,         1.17549435e-38f,
        3.40282347e38f, 16777217.f,  33554430.f,      0.1f,           0.5f,
        1.5f,           2.5f,        125.f,           -0.0000123456f, 8388608.5f,
        1e7f,           9.999999e6f,
    };
    // A fixed seed gives the same values on every run, so a failure can be reproduced from the
    // printed bit pattern.
    std::mt19937 random(20261213);
    for (int i = 0; i < 50000; ++i) {
        // Random 32-bit patterns reinterpreted as floats spread over all exponents, subnormals
        // included; NaN and infinity patterns are dropped.
        const auto value = std::bit_cast<float>(static_cast<uint32_t>(random()));
        if (std::isfinite(value)) values.push_back(value);
    }
    for (float value : values) {
        const std::string expected = LibraryText(value, ',');
        const std::string written = Narrow(FormatSingle(value, L',').View());
        ASSERT_EQ(written, expected) << std::bit_cast<uint32_t>(value);

        // The reference parse needs the library's point, so the ',' is turned back into '.' first.
        std::string library = expected;
        for (char& c : library) c = c == ',' ? '.' : c;
        float parsed = 0;
        const auto result =
            std::from_chars(library.data(), library.data() + library.size(), parsed);
        const auto back = ParseSingle(FormatSingle(value, L',').View(), L',');
        // The clock's parser must succeed exactly when from_chars does, and then yield the same
        // float.
        ASSERT_EQ(back.has_value(), result.ec == std::errc()) << written;
        if (back) {
            ASSERT_EQ(*back, parsed) << written;
        }
    }
}
