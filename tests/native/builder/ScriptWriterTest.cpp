// The script and layout writer, on its own.
#include <gtest/gtest.h>

#include "format/Cp1251.h"
#include "format/Scramble.h"
#include "format/ScriptReader.h"
#include "format/ScriptWriter.h"
#include "tests/support/Cp1251Text.h"
#include "tests/support/ValueOf.h"

namespace {

// Every header line is "h" and the three counts are wrong on purpose. The lists hold one 5-line
// registry entry, no shortcuts and two 3-line file entries.
PackageScript ScriptWithEntries() {
    PackageScript script;
    script.HeaderLines.assign(kHeaderLineCount, "h");
    // Stale counts: the lists decide.
    script.Header(Line::RegistryCount) = "7";
    script.Header(Line::ShortcutCount) = "";
    script.Header(Line::FileCount) = "-1";
    script.RegistryLines = {"HKEY_CURRENT_USER", "Software", "", "x", "String"};
    script.ShortcutLines = {};
    script.FileLines = {"a.txt", "3", "32", "b.txt", "0", "32"};
    return script;
}

}  // namespace

TEST(ScriptWriter, CountsComeFromTheListsAndTheReaderAgrees) {
    const std::string script = ValueOf(WriteScript(ScriptWithEntries()));
    // Three extra bytes follow the script, so ScriptLength must mark where the script ends, not
    // the input's length.
    const PackageScript back = ValueOf(ReadPackageScript(script + "abc"));
    // The counts are recomputed from the lists: 5 registry lines make 1 entry, an empty list makes
    // 0, and 6 file lines make 2.
    EXPECT_EQ("1", back.Header(Line::RegistryCount));
    EXPECT_EQ("0", back.Header(Line::ShortcutCount));
    EXPECT_EQ("2", back.Header(Line::FileCount));
    EXPECT_EQ(ScriptWithEntries().RegistryLines, back.RegistryLines);
    EXPECT_EQ(ScriptWithEntries().FileLines, back.FileLines);
    EXPECT_EQ(static_cast<int32_t>(script.size()), back.ScriptLength);
}

TEST(ScriptWriter, RefusesLinesThatWouldBreakTheScript) {
    struct Case {
        const char* What;
        std::string Line;
        bool InLicence = false;  // else in a shortcut entry
    } cases[] = {
        {"CR", "a\rb"},
        {"LF", "a\nb"},
        {"byte 26", std::string("a\x1a", 2)},
        {"CR in the licence", "a\rb", true},
        {"byte 26 in the licence", std::string("a\x1a", 2), true},
    };
    // CR and LF in a shortcut line, and CR or byte 26 in the licence, each make WriteScript fail.
    // An LF in the licence is allowed, as the next test shows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        PackageScript script = ScriptWithEntries();
        if (c.InLicence) {
            script.Header(Line::LicenseText) = c.Line;
        } else {
            script.ShortcutLines = {"Пуск", c.Line, "x.exe", "", "", ""};
        }
        EXPECT_FALSE(WriteScript(script));
    }
    // Five file lines are not a multiple of three, which gives this exact error text.
    PackageScript partial = ScriptWithEntries();
    partial.FileLines.pop_back();
    const Result<std::string> written = WriteScript(partial);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.Error(), "the file list does not hold whole entries");
}

// Scrambled, the letter "ю" (0xFE) becomes an LF. The writer used to refuse any licence
// holding it, although the reader keeps an LF inside its line.
TEST(ScriptWriter, ScrambledLicenceReadsBackWithEveryLetter) {
    const std::string everyLetter = Cp1251Text(
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
        "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя"
        "ЂЃЄЅІЇЈЉЊЋЌЎЏҐђѓєѕіїјљњћќўџґ");
    struct Case {
        const char* What;
        std::string Licence;
    } cases[] = {
        {"every cp1251 letter", everyLetter},
        {"ю first, right after the previous line's CR LF", Cp1251Text("юридический")},
        {"ю last, right before the line's own CR LF", Cp1251Text("с тобою")},
        {"ю around line breaks", Cp1251Text("ю\r\nю\r\n\r\nюю")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        PackageScript script = ScriptWithEntries();
        std::string& line = script.Header(Line::LicenseText);
        line = c.Licence;
        // ScrambleText rewrites the line in place. The header must then read back scrambled, while
        // LicenseText must equal the original letters.
        ASSERT_TRUE(ScrambleText(line));
        const std::string text = ValueOf(WriteScript(script));
        const PackageScript back = ValueOf(ReadPackageScript(text + "abc"));
        EXPECT_EQ(Cp1251ToUtf8(c.Licence), Cp1251ToUtf8(back.LicenseText));
        EXPECT_EQ(line, back.Header(Line::LicenseText));
        // The line after the licence still reads "h", so no LF inside the scrambled licence ended
        // it early.
        EXPECT_EQ("h", back.Header(Line::LicenseFontSize)) << "the next line moved";
        EXPECT_EQ(ScriptWithEntries().FileLines, back.FileLines);
        EXPECT_EQ(static_cast<int32_t>(text.size()), back.ScriptLength);
    }
}

TEST(ScriptWriter, LayoutPadsToEightAndKeepsTheTrailerSigned) {
    struct Case {
        uint64_t Image, Script, Payload;
        uint64_t Padding;
        int32_t Trailer;
    } cases[] = {
        {122368, 732, 160768, 0, 161504},
        {1001, 10, 0, 1, 14},
        {0, 1, 2, 1, 7},
        {8, 0, 0, 4, 4},
    };
    // In each case Trailer = Script + Payload + 4, and Image + Padding + Trailer is a multiple of
    // 8. For example, 1001 + 1 + (10 + 0 + 4) = 1016 = 127 × 8.
    for (const Case& c : cases) {
        SCOPED_TRACE("image " + std::to_string(c.Image) + ", script " + std::to_string(c.Script));
        const SetupFileLayout layout = ValueOf(PlanSetupFile(c.Image, c.Script, c.Payload));
        EXPECT_EQ(c.Padding, layout.Padding);
        EXPECT_EQ(c.Trailer, layout.Trailer);
        EXPECT_EQ(0u, layout.FileSize() % 8);
    }
    // Here Trailer = 100 + (0x7fffffff - 104) + 4 = 0x7fffffff, the largest int32_t. One payload
    // byte more overflows the signed trailer and is refused.
    EXPECT_TRUE(PlanSetupFile(0, 100, 0x7fffffffu - 104));
    EXPECT_FALSE(PlanSetupFile(0, 100, 0x7fffffffu - 103));
}
