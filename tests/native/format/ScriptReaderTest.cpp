/*
 * Tests the package-script reader and the checks it applies on load. The Body helper builds a body
 * from a ScriptBuilder with some header lines replaced, raw entry lines appended and payload bytes
 * after. A table of cases gives either a part of the expected error or the line counts, script
 * length and texts of a successful read. Further tests read the example package, read through a
 * callback that delivers one byte per call or fails at a chosen byte, and check file names,
 * uninstall names and licence scrambling on their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "format/FileEntryCheck.h"
#include "format/Scramble.h"
#include "format/ScriptReader.h"
#include "format/UninstallNameCheck.h"
#include "tests/support/ExamplePackage.h"
#include "tests/support/ScriptBuilder.h"
#include "tests/support/ValueOf.h"

namespace {

// A script without entries with some header lines replaced, followed by entry lines and the
// payload.
std::string Body(std::vector<std::pair<Line, std::string>> headerChanges,
                 std::vector<std::string> entryLines = {}, std::string payload = {}) {
    // Text() ends with the CR LF of its last line, so the payload appended after it starts exactly
    // where the script ends.
    ScriptBuilder script;
    for (auto& [line, text] : headerChanges) script.Set(line, text);
    return script.AddLines(entryLines).Text() + payload;
}

// ScrambleText works in place and reports whether it could; the expectation records a refusal, and
// the text is returned either way.
std::string Scrambled(std::string text) {
    EXPECT_TRUE(ScrambleText(text));
    return text;
}

// Each of the 65 header lines ends in CR LF, giving 130 bytes, and the three counts add one "0"
// each while every other line is empty. A case adds its own extra bytes to this: "-3" is one byte
// longer than "0", so that script is kEmptyScript + 1.
constexpr int32_t kEmptyScript = 65 * 2 + 3;  // 65 lines, three of them "0"

// Worked length for "file of size 0": the count "2" is as long as "0", and the six entry lines
// hold 9+1+2+5+1+3 = 21 bytes plus 12 for their CR LFs, giving kEmptyScript + 33. The payload
// "xyz" then matches sizes 0 and 3, and "$20" is a hexadecimal attribute mask.
TEST(ScriptReader, ReadsEveryEdgeCaseOfTheFormat) {
    // A shortcut count of 2 takes these twelve lines, six per shortcut.
    const std::vector<std::string> twelveShortcutLines(12, "x");
    struct Case {
        const char* name;
        std::string body;
        const char* error;  // a part of the expected message; nullptr when the load succeeds
        // These are counts of lines, not of entries: the valid cases show five lines per registry
        // entry, six per shortcut and three per file.
        size_t registryLines = 0, shortcutLines = 0, fileLines = 0;
        // Bytes from the start of the body to the first payload byte.
        int32_t scriptLength = 0;
        // Only the lines listed here are compared; the other header lines go unchecked.
        std::vector<std::pair<Line, std::string>> headerLines = {};
        // The licence after unscrambling. In the scrambled case the 18 scrambled bytes add 18 to
        // the length and come back as "Licence\r\nAgreement".
        std::string licenseText = {};
    } cases[] = {
        // valid
        {"no entries", Body({}), nullptr, 0, 0, 0, kEmptyScript},
        {"negative count reads no lines", Body({{Line::RegistryCount, "-3"}}), nullptr, 0, 0, 0,
         kEmptyScript + 1},
        {"leading blanks in a count", Body({{Line::ShortcutCount, " 2"}}, twelveShortcutLines),
         nullptr, 0, 12, 0, kEmptyScript + 1 + 12 * 3},
        {"hexadecimal count", Body({{Line::RegistryCount, "$1"}}, {"a", "b", "c", "d", "e"}),
         nullptr, 5, 0, 0, kEmptyScript + 1 + 5 * 3},
        {"line longer than 255 bytes is read whole",
         Body({{Line::Label1Text, std::string(1000, 'w')}}),
         nullptr,
         0,
         0,
         0,
         kEmptyScript + 1000,
         {{Line::Label1Text, std::string(1000, 'w')}, {Line::Label2Text, ""}}},
        {"line longer than a read block",
         Body({{Line::Label2Text, std::string(200000, 'v')}}),
         nullptr,
         0,
         0,
         0,
         kEmptyScript + 200000,
         {{Line::Label2Text, std::string(200000, 'v')}}},
        {"LF alone stays inside the line",
         Body({{Line::Label1Text, "a\nb"}}),
         nullptr,
         0,
         0,
         0,
         kEmptyScript + 3,
         {{Line::Label1Text, "a\nb"}, {Line::Label2Text, ""}}},
        {"bytes are kept as they are",
         Body({{Line::WizardCaption,
                std::string("\xD3\xF1\xF2\xE0\xED\xEE\xE2\xEA\xE0 \x00\xFF", 12)}}),
         nullptr,
         0,
         0,
         0,
         kEmptyScript + 12,
         {{Line::WizardCaption, std::string("\xD3\xF1\xF2\xE0\xED\xEE\xE2\xEA\xE0 \x00\xFF", 12)}}},
        {"empty licence line",
         Body({}),
         nullptr,
         0,
         0,
         0,
         kEmptyScript,
         {{Line::LicenseText, ""}},
         ""},
        {"scrambled licence line",
         Body({{Line::LicenseText, Scrambled("Licence\r\nAgreement")}}),
         nullptr,
         0,
         0,
         0,
         kEmptyScript + 18,
         {},
         "Licence\r\nAgreement"},
        {"file of size 0",
         Body({{Line::FileCount, "2"}}, {"empty.txt", "0", "32", "b.bin", "3", "$20"}, "xyz"),
         nullptr, 0, 0, 6, kEmptyScript + 33},
        {"byte 26 in the payload", Body({{Line::FileCount, "1"}}, {"a", "2", "32"}, "\x1A\x1A"),
         nullptr, 0, 0, 3, kEmptyScript + 10},
        {"sub-folders in a file name",
         Body({{Line::FileCount, "1"}}, {"Data\\Sounds\\a.wav", "1", "0"}, "!"), nullptr, 0, 0, 3,
         kEmptyScript + 25},
        // a count that is no integer
        {"count abc", Body({{Line::RegistryCount, "abc"}}), "'abc' is not a valid integer value"},
        {"count 1.5", Body({{Line::ShortcutCount, "1.5"}}), "'1.5' is not a valid integer value"},
        {"empty count", Body({{Line::FileCount, ""}}), "'' is not a valid integer value"},
        {"count with a trailing blank", Body({{Line::FileCount, "0 "}}),
         "'0 ' is not a valid integer value"},
        // the script ends before its counts are met: reading on used to yield empty lines
        // without end (a count of 2147483647 meant billions of them); now the package is damaged
        {"empty body", "", "ends at line 0 of the header"},
        {"ten lines only", CrLfLines(std::vector<std::string>(10, "0")),
         "ends at line 10 of the header"},
        {"count beyond the script", Body({{Line::RegistryCount, "1000000"}}),
         "ends at line 0 of the registry list"},
        {"largest count", Body({{Line::ShortcutCount, "2147483647"}}),
         "ends at line 0 of the shortcut list"},
        {"byte 26 ends the text",
         Body({{Line::RegistryCount, "1"}}, {"a",
                                             "b\x1A"
                                             "c",
                                             "d", "e", "f"}),
         "ends at line 2 of the registry list"},
        {"byte 26 at the start of a line", Body({{Line::ShowBackground, "\x1A"}}),
         "ends at line 1 of the header"},
        // lines not ended by CR LF misplace the payload, which the size check now catches
        {"CR alone ends a line", Body({{Line::FileCount, "1"}}, {"a", "1"}) + "32\rz",
         "sizes add up to 1 bytes, but the payload holds 0"},
        {"last line without CR LF",
         Body({{Line::RestartMode, "1"}}).substr(0, kEmptyScript + 1 - 2),
         "runs past the end of the package in the header"},
        // a file list that does not fit the payload used to install corrupted files halfway
        // through, and a name with ".." wrote outside the install folder: both refused at load
        {"payload longer than the sizes", Body({{Line::FileCount, "1"}}, {"a", "2", "32"}, "xyz"),
         "sizes add up to 2 bytes, but the payload holds 3"},
        {"payload shorter than the sizes", Body({{Line::FileCount, "1"}}, {"a", "4", "32"}, "xyz"),
         "sizes add up to 4 bytes, but the payload holds 3"},
        {"payload without files", Body({}, {}, "junk"),
         "sizes add up to 0 bytes, but the payload holds 4"},
        {"size not an integer", Body({{Line::FileCount, "1"}}, {"a", "abc", "32"}, "xyz"),
         "File entry 0: 'abc' is not a valid file size"},
        {"negative size", Body({{Line::FileCount, "2"}}, {"a", "4", "32", "b", "-1", "32"}, "xyz"),
         "File entry 1: '-1' is not a valid file size"},
        {"attributes not an integer", Body({{Line::FileCount, "1"}}, {"a", "3", ""}, "xyz"),
         "File entry 0: '' is not a valid attribute mask"},
        {"negative attributes", Body({{Line::FileCount, "1"}}, {"a", "3", "-32"}, "xyz"),
         "File entry 0: '-32' is not a valid attribute mask"},
        {"file name outside the install folder",
         Body({{Line::FileCount, "1"}}, {"..\\..\\Windows\\x.dll", "3", "32"}, "xyz"),
         "'..\\..\\Windows\\x.dll' is not a file name inside the install folder"},
        // extraction makes folders at "\" only, and a device name writes to no file
        {"slash in a file name", Body({{Line::FileCount, "1"}}, {"Data/a.wav", "3", "32"}, "xyz"),
         "'Data/a.wav' is not a file name inside the install folder"},
        {"device name in a file name",
         Body({{Line::FileCount, "1"}}, {"Data\\nul.txt", "3", "32"}, "xyz"),
         "'Data\\nul.txt' is not a file name inside the install folder"},
        // the uninstall entry's name, checked only when the entry is written
        {"uninstall name not written", Body({{Line::UninstallName, ""}}), nullptr, 0, 0, 0,
         kEmptyScript},
        // a key below a key of its own never shows in the system's list of programs
        {"uninstall name below a key of its own",
         Body({{Line::WriteUninstallInfo, "1"}, {Line::UninstallName, "a\\b"}}),
         "'a\\b' is not a name for the uninstall entry"},
        {"empty uninstall name", Body({{Line::WriteUninstallInfo, "1"}}),
         "'' is not a name for the uninstall entry"},
        {"uninstall name ending in a backslash",
         Body({{Line::WriteUninstallInfo, "1"}, {Line::UninstallName, "Brisomel\\"}}),
         "'Brisomel\\' is not a name for the uninstall entry"},
        {"uninstall name with a leading blank",
         Body({{Line::WriteUninstallInfo, "1"}, {Line::UninstallName, " Brisomel"}}),
         "' Brisomel' is not a name for the uninstall entry"},
    };
    // An error where one was expected is matched by substring. An error where none was expected,
    // or a success where an error was expected, fails the case. A success is checked field by
    // field.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<PackageScript> read = ReadPackageScript(c.body);
        if (!read) {
            if (!c.error) {
                ADD_FAILURE() << "unexpected error: " << read.Error();
            } else {
                EXPECT_NE(read.Error().find(c.error), std::string::npos)
                    << "expected: " << c.error << "\nactual:   " << read.Error();
            }
        } else if (c.error) {
            ADD_FAILURE() << "expected an error with: " << c.error;
        } else {
            const PackageScript& script = *read;
            // The header holds 65 lines whatever a case changed.
            EXPECT_EQ(script.HeaderLines.size(), 65u);
            EXPECT_EQ(script.RegistryLines.size(), c.registryLines);
            EXPECT_EQ(script.ShortcutLines.size(), c.shortcutLines);
            EXPECT_EQ(script.FileLines.size(), c.fileLines);
            EXPECT_EQ(script.ScriptLength, c.scriptLength);
            // Lines are compared as raw bytes. The "bytes are kept" case builds its text with an
            // explicit length of 12 so that the zero byte counts, and expects it back along with
            // 0xFF.
            for (const auto& [line, text] : c.headerLines) {
                EXPECT_EQ(script.Header(line), text) << "header line " << LineNumber(line);
            }
            EXPECT_EQ(script.LicenseText, c.licenseText);
        }
    }
}

// The example's script is 732 bytes, and its two 80384-byte files follow at once. Comparing the
// body at 732 and at 732 + 80384 with PayloadBytes for seeds 1 and 2 shows that ScriptLength is
// where the payload starts.
TEST(ScriptReader, ReadsTheExamplePackageAndPlacesItsPayload) {
    const std::string body = ExamplePackage().Body();
    const PackageScript script = ValueOf(ReadPackageScript(body));

    EXPECT_EQ(script.ScriptLength, 732);
    EXPECT_EQ(script.HeaderLines.size(), 65u);
    EXPECT_EQ(script.RegistryLines,
              (std::vector<std::string>{"HKEY_LOCAL_MACHINE",
                                        "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run",
                                        "Brisomel", "%ProgDr%\\Brisomel.exe", "String"}));
    EXPECT_EQ(script.ShortcutLines.size(), 6u);
    EXPECT_EQ(script.Entry(0, ShortcutLine::Target), "Uninstall.exe");
    // Each file entry is name, size and attribute mask, three lines in that order.
    EXPECT_EQ(script.FileLines, (std::vector<std::string>{"Brisomel.exe", "80384", "32",
                                                          "Uninstall.exe", "80384", "32"}));
    EXPECT_EQ(script.Header(Line::ProgramName), "Brisomel");
    EXPECT_EQ(script.Header(Line::UninstallName), "\xD3\xE4\xE0\xEB\xE8\xF2\xFC");  // "Удалить"
    EXPECT_EQ(script.LicenseText, "");
    EXPECT_TRUE(body.compare(732, 80384, PayloadBytes(80384, 1)) == 0);
    EXPECT_TRUE(body.compare(732 + 80384, 80384, PayloadBytes(80384, 2)) == 0);
}

// This form of ReadPackageScript takes the body's total size and a callback that fills the buffer
// and returns the count read. The callback hands over one byte per call whatever room the buffer
// has, so every CR and its LF arrive apart. The payload "\r\n" must still be read as the two bytes
// of file "a", leaving ScriptLength at kEmptyScript + 10.
TEST(ScriptReader, ReadsThroughSmallReads) {
    // The body arrives in pieces of one byte, so a CR and its LF lie in different reads.
    const std::string body = Body({{Line::FileCount, "1"}}, {"a", "2", "32"}, "\r\n");
    size_t pos = 0;
    const PackageScript script =
        ValueOf(ReadPackageScript(body.size(), [&](char* buffer, size_t) -> Result<size_t> {
            // Returning 0 marks the end of the body.
            if (pos == body.size()) return size_t{0};
            buffer[0] = body[pos++];
            return size_t{1};
        }));
    EXPECT_EQ(script.ScriptLength, kEmptyScript + 10);
    EXPECT_EQ(script.FileLines, (std::vector<std::string>{"a", "2", "32"}));
}

// failAt picks the byte where the read fails: 0 is before any header line, and kEmptyScript is the
// first byte of the file list, since the count "1" is as long as "0". kEmptyScript + 1 is the CR
// after the name "a". In each case the callback's error must come out unchanged, compared whole.
TEST(ScriptReader, ARefusedReadEndsTheReadWithItsError) {
    // The body fails after its header, at the start of the file list, and inside a line.
    const std::string body = Body({{Line::FileCount, "1"}}, {"a", "2", "32"}, "\r\n");
    for (size_t failAt : {size_t{0}, size_t{kEmptyScript}, size_t{kEmptyScript + 1}}) {
        SCOPED_TRACE(failAt);
        size_t pos = 0;
        const Result<PackageScript> read =
            ReadPackageScript(body.size(), [&](char* buffer, size_t) -> Result<size_t> {
                if (pos == failAt) return Fail("the disk is gone");
                buffer[0] = body[pos++];
                return size_t{1};
            });
        ASSERT_FALSE(read);
        EXPECT_EQ(read.Error(), "the disk is gone");
    }
}

// File names must be relative, separated by backslashes and made of non-empty components. The
// cases refuse drive prefixes, a leading backslash or slash, doubled backslashes, "." and "..",
// components ending in a dot or blank, a colon stream, a trailing separator, control bytes and any
// slash. Device names are refused in any component, in any case and with an extension, but names
// that only resemble them, such as COM0, COM10, LPT, CONSOLE or "a.con", pass.
TEST(FileEntryCheck, AcceptsOnlyNamesInsideTheInstallFolder) {
    struct Case {
        std::string path;
        bool safe;
    } cases[] = {
        {"Brisomel.exe", true},
        {"Data\\Sounds\\a.wav", true},
        {"a", true},
        {".hidden", true},
        {"a..b", true},
        {"\xD4\xE0\xE9\xEB.txt", true},  // Cyrillic bytes
        // names that only look like devices
        {"CONSOLE", true},
        {"COM10", true},
        {"COM0", true},
        {"LPT", true},
        {"nul_x.txt", true},
        {"a.con", true},
        {"Data.aux\\a", true},
        {"", false},
        {"C:", false},
        {"c:x", false},
        {"C:\\Windows\\x.dll", false},
        {"\\Windows\\x.dll", false},
        {"/etc/passwd", false},
        {"\\\\server\\share\\x", false},
        {"Data\\\\a.wav", false},
        {"..", false},
        {"..\\..\\Windows\\x.dll", false},
        {"Data\\..\\..\\x", false},
        {"Data/../x", false},
        {".", false},
        {"...", false},
        {"a.", false},
        {"Data.\\x", false},
        {"a ", false},
        {"Data \\x", false},
        {"a.txt:stream", false},
        {"Data\\", false},
        {"Data/", false},
        {"a\tb", false},
        {"a\nb", false},
        {std::string("a\0b", 3), false},
        // extraction makes sub-folders at "\" only: "Data/a.wav" with no folder Data stopped
        // the installation halfway with "Cannot create file"
        {"Data/Sounds/a.wav", false},
        {"a/b", false},
        // devices, in any component, any case, with an extension or blanks before it
        {"CON", false},
        {"con", false},
        {"Prn", false},
        {"AUX", false},
        {"nul.txt", false},
        {"NUL .txt", false},
        {"COM1", false},
        {"com9.log", false},
        {"Com1 .log", false},
        {"LPT1", false},
        {"lpt9.a.b", false},
        {"Data\\aux", false},
        {"Data\\nul.txt", false},
        {"CON\\a.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.path + "'");
        EXPECT_EQ(IsSafeRelativePath(c.path), c.safe);
    }
}

// A name must be one non-empty key: any backslash is refused, as are ".", "..", leading or
// trailing blanks and control characters. Inner blanks and dots, as in "Brisomel 1.0" and "a.b",
// are allowed.
TEST(UninstallNameCheck, AcceptsOnlyNamesDirectlyBelowTheUninstallKey) {
    struct Case {
        std::string name;
        bool safe;
    } cases[] = {
        {"Brisomel", true},
        {"\xD3\xE4\xE0\xEB\xE8\xF2\xFC", true},  // "Удалить"
        {"Brisomel 1.0", true},
        {"a.b", true},
        // an empty name wrote seven values straight into the shared Uninstall key
        {"", false},
        {" ", false},
        // a name with a trailing "\" could not be read back by the uninstaller
        {"Brisomel\\", false},
        {"\\Brisomel", false},
        {"Tolvane\\\\Brisomel", false},
        {"..\\Run", false},
        {"Brisomel\\..", false},
        {"..", false},
        // a key below a key of its own, which the system's list of programs never shows
        {"a\\b", false},
        {"Tolvane\\Brisomel", false},
        {" Brisomel", false},
        {"Brisomel ", false},
        {"Brisomel\t", false},
        {"Bris\nomel", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.name + "'");
        EXPECT_EQ(IsSafeUninstallName(c.name), c.safe);
    }
}

// Bytes 1 and 14 are left out because they are the two that ScrambleText is expected to refuse.
// Once scrambled, the other 254 bytes must hold no CR and no byte 26, either of which would end
// the script line, and unscrambling must restore them all.
TEST(Scramble, RoundTripsEveryByteButTheTwoThatWouldBreakTheLine) {
    std::string plain;
    for (int b = 0; b < 256; ++b) {
        if (b != 1 && b != 14) plain += static_cast<char>(b);
    }
    std::string text = plain;
    EXPECT_TRUE(ScrambleText(text));
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.find('\x1A'), std::string::npos);
    // The first plain byte is 0, so the first scrambled byte shows the offset itself.
    EXPECT_EQ(static_cast<unsigned char>(text[0]), kScrambleOffset);
    UnscrambleText(text);
    EXPECT_EQ(text, plain);

    // A text holding byte 1 or 14 is refused as a whole and left untouched, not scrambled up to
    // the bad byte.
    for (char bad : {'\x01', '\x0E'}) {
        SCOPED_TRACE(int{bad});
        std::string line = std::string("ab") + bad;
        EXPECT_FALSE(ScrambleText(line));
        EXPECT_EQ(line, std::string("ab") + bad) << "the text must stay unchanged";
    }
}

}  // namespace
