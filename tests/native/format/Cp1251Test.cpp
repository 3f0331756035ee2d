/*
 * Checks the cp1251 conversions in both directions. Each byte is decoded alone against its known
 * character, and all 256 bytes make round trips through UTF-16 and through UTF-8. Letters are
 * upper-cased across the whole code page, and one Russian sentence is converted by every route,
 * including the compile-time _cp1251 literal. The messages are checked for input that has no byte
 * or is no valid UTF-8. Conversions that can fail return a Result, which a test unwraps with
 * ValueOf or checks with ASSERT and Error(); SystemTextToCp1251 returns bytes directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "format/Cp1251.h"
#include "format/SystemText.h"
#include "tests/support/ValueOf.h"

namespace {

// Byte i sits at index i, so a substring's offset and length are byte values; the tests use it as
// round-trip input and as the expected byte order of the literal.
std::string AllBytes() {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes;
}

// Each case decodes a one-byte string. The table covers both ends of the ASCII half, bytes such as
// 0x98 that decode to the code point of the same number, and the first and last letters of each
// Cyrillic case.
TEST(Cp1251, DecodesTheCharactersOfTheCodePage) {
    struct Case {
        unsigned char byte;
        char16_t expected;
    } cases[] = {
        {0x00, 0x0000}, {0x41, u'A'},   {0x7F, 0x007F}, {0x80, u'Ђ'}, {0x88, u'€'}, {0x98, 0x0098},
        {0x99, u'™'},   {0xA0, 0x00A0}, {0xA8, u'Ё'},   {0xB8, u'ё'}, {0xB9, u'№'}, {0xBF, u'ї'},
        {0xC0, u'А'},   {0xDF, u'Я'},   {0xE0, u'а'},   {0xFF, u'я'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << int{c.byte});
        const std::u16string decoded = DecodeCp1251(std::string(1, static_cast<char>(c.byte)));
        // ASSERT leaves the whole test on a wrong size, so decoded[0] is never read from an empty
        // result.
        ASSERT_EQ(decoded.size(), 1u);
        EXPECT_EQ(int{decoded[0]}, int{c.expected});
    }
}

// Decoding then encoding, and converting to UTF-8 and back, must each return all 256 bytes
// unchanged, so no two bytes of the code page share a character.
TEST(Cp1251, EveryByteSurvivesBothRoundTrips) {
    const std::string bytes = AllBytes();
    EXPECT_EQ(ValueOf(EncodeCp1251(DecodeCp1251(bytes))), bytes);
    EXPECT_EQ(ValueOf(Utf8ToCp1251(Cp1251ToUtf8(bytes))), bytes);
}

// Two names are one file on Windows when they differ only in case, in any alphabet the code page
// holds; a fold of ASCII alone let "Часы.exe" and "ЧАСЫ.exe" pass as two files.
TEST(Cp1251, UpperCaseFoldsEveryLetterOfTheCodePage) {
    // Texts are written in UTF-8 and converted to cp1251 before folding; the folded bytes go back
    // to UTF-8 for the comparison.
    struct Case {
        const char* text;      // UTF-8
        const char* expected;  // UTF-8
    } cases[] = {
        {"Setup.exe", "SETUP.EXE"},
        {"Часы.exe", "ЧАСЫ.EXE"},
        {"абвгдежзийклмнопрстуфхцчшщъыьэюя", "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"},
        {"ёлка", "ЁЛКА"},
        {"ђѓљњќћџ", "ЂЃЉЊЌЋЏ"},
        {"ўјґєіїѕ", "ЎЈҐЄІЇЅ"},
        // Letters already upper case, and what is no letter, stay as they are.
        {"ЁЂҐ АЯ", "ЁЂҐ АЯ"},
        {"№ µ € ™ « » § 0-9 _", "№ µ € ™ « » § 0-9 _"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string folded = UpperCaseCp1251(ValueOf(Utf8ToCp1251(c.text)));
        EXPECT_EQ(Cp1251ToUtf8(folded), c.expected);
    }
}

// One sentence goes through five routes (UTF-8 to bytes, bytes to UTF-8, bytes to UTF-16, UTF-16
// to bytes, and the literal), and all must agree on one byte string.
TEST(Cp1251, ConvertsRussianTextBetweenUtf8AndCp1251) {
    const std::string utf8 = "Данные повреждены или отсутствуют!";
    const std::string cp1251 =
        "\xC4\xE0\xED\xED\xFB\xE5 \xEF\xEE\xE2\xF0\xE5\xE6\xE4\xE5\xED\xFB \xE8\xEB\xE8 "
        "\xEE\xF2\xF1\xF3\xF2\xF1\xF2\xE2\xF3\xFE\xF2!";
    const Result<std::string> fromUtf8 = Utf8ToCp1251(utf8);
    ASSERT_TRUE(fromUtf8) << fromUtf8.Error();
    EXPECT_EQ(*fromUtf8, cp1251);
    EXPECT_EQ(Cp1251ToUtf8(cp1251), utf8);
    EXPECT_EQ(DecodeCp1251(cp1251), u"Данные повреждены или отсутствуют!");
    const Result<std::string> fromUtf16 = EncodeCp1251(u"Данные повреждены или отсутствуют!");
    ASSERT_TRUE(fromUtf16) << fromUtf16.Error();
    EXPECT_EQ(*fromUtf16, cp1251);
    EXPECT_EQ(std::string_view("Данные повреждены или отсутствуют!"_cp1251), cp1251);
}

// The program's fixed texts are converted while compiling, by the same table as at run time: every
// character of the code page gets its byte. (A character outside it does not compile; the
// build's literal tests show that.)
TEST(Cp1251, LiteralGivesEveryCharacterItsByte) {
    // Pieces of one literal, 32 characters each, in byte order.
    const std::string_view printable =
        " !\"#$%&'()*+,-./0123456789:;<=>?"
        "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
        "`abcdefghijklmnopqrstuvwxyz{|}~"_cp1251;
    // Characters 0x80 to 0xFF in byte order, 128 in all; 0x98, 0xA0 and 0xAD are written as
    // escapes because they print as nothing visible.
    const std::string_view upperHalf =
        "ЂЃ‚ѓ„…†‡€‰Љ‹ЊЌЋЏђ‘’“”•–—\u0098™љ›њќћџ"
        "\u00A0ЎўЈ¤Ґ¦§Ё©Є«¬\u00AD®Ї°±Ііґµ¶·ё№є»јЅѕї"
        "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
        "абвгдежзийклмнопрстуфхцчшщъыьэюя"_cp1251;
    const std::string bytes = AllBytes();
    // The ASCII piece stops at '~', so it is compared with bytes 0x20 to 0x7E, that is 0x7F - 0x20
    // = 95 bytes; 0x7F is not in the literal.
    EXPECT_EQ(printable, bytes.substr(0x20, 0x7F - 0x20));
    EXPECT_EQ(upperHalf, bytes.substr(0x80));
}

// An unmappable character is named by its code point, and malformed UTF-8 by the offset where the
// bad sequence starts. In "a\x80" the lone continuation byte is at 1, and every other malformed
// case fails at 0. Overlong forms, an encoded surrogate and a code point above U+10FFFF count as
// malformed, not as characters without a byte.
TEST(Cp1251, RefusesWhatHasNoByte) {
    struct Case {
        const char* name;
        std::string utf8;
        const char* message;
    } cases[] = {
        {"latin e acute", "caf\xC3\xA9", "The character U+00E9 has no byte"},
        {"chinese", "\xE4\xB8\xAD", "The character U+4E2D has no byte"},
        {"emoji", "\xF0\x9F\x98\x80", "The character U+1F600 has no byte"},
        {"lone continuation byte", "a\x80", "Malformed UTF-8 text at position 1"},
        {"cut sequence", "\xD0", "Malformed UTF-8 text at position 0"},
        {"overlong slash", "\xC0\xAF", "Malformed UTF-8 text at position 0"},
        {"overlong three bytes", "\xE0\x80\xAF", "Malformed UTF-8 text at position 0"},
        {"surrogate", "\xED\xA0\x80", "Malformed UTF-8 text at position 0"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "Malformed UTF-8 text at position 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<std::string> bytes = Utf8ToCp1251(c.utf8);
        // The text after << is built only when the assertion fails, that is when bytes holds a
        // value, so bytes-> is reached only then.
        ASSERT_FALSE(bytes) << "expected an error, got " << bytes->size() << " bytes";
        EXPECT_NE(bytes.Error().find(c.message), std::string::npos)
            << "expected: " << c.message << "\nactual:   " << bytes.Error();
    }
}

// A surrogate pair is named by the code point it forms, U+1F600, while a lone high surrogate is
// named by its own unit, U+D800.
TEST(Cp1251, NamesAUtf16CharacterOutsideTheCodePage) {
    struct Case {
        std::u16string text;
        const char* message;
    } cases[] = {
        {u"x\u00E9", "U+00E9"},
        {u"\U0001F600", "U+1F600"},
        {std::u16string(1, char16_t{0xD800}), "U+D800"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const Result<std::string> bytes = EncodeCp1251(c.text);
        ASSERT_FALSE(bytes) << "expected an error";
        EXPECT_NE(bytes.Error().find(c.message), std::string::npos)
            << "expected: " << c.message << "\nactual:   " << bytes.Error();
    }
}

TEST(SystemText, UnmappableCharactersBecomeQuestionMarks) {
    EXPECT_EQ(SystemTextToCp1251(u"C:\\Пуск"), "C:\\\xCF\xF3\xF1\xEA");
    EXPECT_EQ(SystemTextToCp1251(u"a\u4E2D\u00E9b"), "a??b");
}

}  // namespace
