// Reading "Uninstall.ini": the file setup writes, the damaged files that must make the
// uninstaller remove nothing, the single lines it leaves out and reports, and the record it
// writes back of what is left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/Cp1251.h"
#include "format/SystemText.h"
#include "tests/support/Cp1251Text.h"
#include "tests/support/ScriptBuilder.h"
#include "tests/support/ValueOf.h"
#include "uninstall/UninstallIni.h"

namespace {

// Two files, one registry value, one shortcut: the 21 lines of the example installation.
std::vector<std::string> ExampleLines() {
    // Line indexes, used by the edits below: 0 "[Settings]", 1 file count, 2 program name, 3
    // ask-first flag, 4 remove-whole-folder flag, 5 data folder, 6 program to close, 7 value
    // count, 8 shortcut count, 9 "[Files]", 10–11 files, 12 "[Regs]", 13–15 one value as root key,
    // key path and value name, 16 "[RegsKeyUn]", 17 uninstall key name, 18 "[Links]", 19 shortcut,
    // 20 "[End]". A single blank at 5 and 6 reads as empty.
    return {"[Settings]",
            "2",
            "Brisomel",
            "1",
            "0",
            " ",
            " ",
            "1",
            "1",
            "[Files]",
            "C:\\Program Files\\Brisomel\\Brisomel.exe",
            "C:\\Program Files\\Brisomel\\Uninstall.exe",
            "[Regs]",
            "HKEY_LOCAL_MACHINE",
            "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run",
            "Brisomel",
            "[RegsKeyUn]",
            "Удалить",
            "[Links]",
            "C:\\Users\\Мария\\Start Menu\\Programs\\Часы\\Удалить.lnk",
            "[End]"};
}

// The same lines ended by a lone LF, as an editor may save them.
std::string LfBytes(const std::vector<std::string>& lines) {
    // Every line, the last one included, ends in exactly one "\n", with no "\r" before it.
    std::string bytes;
    for (const std::string& line : lines) bytes += Cp1251Text(line) + "\n";
    return bytes;
}

// Each of these helpers takes the lines by value, so a chain of calls such as
// Replaced(Replaced(ExampleLines(), 1, ...), 7, ...) changes only its own copy. The index must lie
// inside the list, because operator[] and erase do no check.
std::vector<std::string> Replaced(std::vector<std::string> lines, size_t index, std::string text) {
    lines[index] = std::move(text);
    return lines;
}

std::vector<std::string> Erased(std::vector<std::string> lines, size_t index) {
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(index));
    return lines;
}

// Keeps the first count lines, so Cut(ExampleLines(), 5) ends just after the remove-whole-folder
// flag. A count above the size would pad the list with empty lines.
std::vector<std::string> Cut(std::vector<std::string> lines, size_t count) {
    lines.resize(count);
    return lines;
}

// Keeps only the path of each entry, in the order the file lists them.
std::vector<std::u16string> PathsOf(const std::vector<ListedPath>& listed) {
    std::vector<std::u16string> paths;
    for (const ListedPath& path : listed) paths.push_back(path.Path);
    return paths;
}

// Gives test output and comparisons readable UTF-8 by going through the CP1251 bytes the file is
// stored in.
std::string Utf8(std::u16string_view text) {
    return Cp1251ToUtf8(SystemTextToCp1251(text));
}

}  // namespace

TEST(UninstallIni, ReadsTheExampleFile) {
    std::vector<std::string> lines = ExampleLines();
    // The index edits in every test depend on this exact layout of 21 lines.
    ASSERT_EQ(lines.size(), 21u);
    UninstallIni ini = ValueOf(ParseUninstallIni(Cp1251Lines(lines)));
    EXPECT_EQ(ini.ProgramName, u"Brisomel");
    EXPECT_TRUE(ini.AskFirst);
    EXPECT_FALSE(ini.RemoveWholeFolder);
    EXPECT_EQ(ini.UserDataFolder, u"");
    EXPECT_EQ(ini.ProgramToClose, u"");
    EXPECT_EQ(PathsOf(ini.Files),
              (std::vector<std::u16string>{u"C:\\Program Files\\Brisomel\\Brisomel.exe",
                                           u"C:\\Program Files\\Brisomel\\Uninstall.exe"}));
    ASSERT_EQ(ini.Values.size(), 1u);
    EXPECT_EQ(ini.Values[0].RootKey, "HKEY_LOCAL_MACHINE");
    EXPECT_EQ(ini.Values[0].KeyPath, u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");
    EXPECT_EQ(ini.Values[0].ValueName, u"Brisomel");
    EXPECT_EQ(ini.UninstallKeyName, u"Удалить");
    EXPECT_EQ(
        PathsOf(ini.Links),
        std::vector<std::u16string>{u"C:\\Users\\Мария\\Start Menu\\Programs\\Часы\\Удалить.lnk"});
    // No line was left out, so every path in the example is accepted.
    EXPECT_TRUE(ini.Skipped.empty());
}

// Shows how loosely each setting is read. Counts allow leading blanks and a "$" hexadecimal form,
// and a negative count means an empty list. Flags are true only for the exact text "1", so "1 "
// and "yes" both read false. Path checks take no notice of case or slash direction.
TEST(UninstallIni, ReadsWhatTheLinesMean) {
    struct Case {
        const char* name;
        std::string bytes;
        bool askFirst;
        bool removeWholeFolder;
        std::u16string userData;
        std::u16string programToClose;
        size_t files, values, links;
    } cases[] = {
        {"no shortcuts", Cp1251Lines(Erased(Replaced(ExampleLines(), 8, "0"), 19)), true, false,
         u"", u"", 2, 1, 0},
        {"no files, values or shortcuts",
         Cp1251Lines({"[Settings]", "0", "X", "", "", "", "", "0", "0", "[Files]", "[Regs]",
                      "[RegsKeyUn]", "", "[Links]", "[End]"}),
         false, false, u"", u"", 0, 0, 0},
        {"negative counts mean none",
         Cp1251Lines({"[Settings]", "-3", "X", "1", "1", "", "", "-1", "0", "[Files]", "[Regs]",
                      "[RegsKeyUn]", "X", "[Links]", "[End]"}),
         true, true, u"", u"", 0, 0, 0},
        {"counts with blanks and in hexadecimal",
         Cp1251Lines(Replaced(Replaced(ExampleLines(), 1, " $2"), 7, " 1")), true, false, u"", u"",
         2, 1, 1},
        {"flags only when exactly 1",
         Cp1251Lines(Replaced(Replaced(ExampleLines(), 3, "1 "), 4, "yes")), false, false, u"", u"",
         2, 1, 1},
        {"remove everything, data folder, program to close",
         Cp1251Lines(Replaced(
             Replaced(Replaced(ExampleLines(), 4, "1"), 5, "C:\\Users\\Мария\\AppData\\Часы"), 6,
             "Brisomel.exe")),
         true, true, u"C:\\Users\\Мария\\AppData\\Часы", u"Brisomel.exe", 2, 1, 1},
        {"a file in a sub-folder, other case, forward slash",
         Cp1251Lines(Replaced(ExampleLines(), 10, "c:/program files/BRISOMEL/Data/skin.bmp")), true,
         false, u"", u"", 2, 1, 1},
        {"lone LF line ends", LfBytes(ExampleLines()), true, false, u"", u"", 2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UninstallIni ini = ValueOf(ParseUninstallIni(c.bytes));
        EXPECT_EQ(ini.AskFirst, c.askFirst);
        EXPECT_EQ(ini.RemoveWholeFolder, c.removeWholeFolder);
        // Compared as UTF-8 so that a mismatch prints as readable text, not as UTF-16 code units.
        EXPECT_EQ(Cp1251ToUtf8(SystemTextToCp1251(ini.UserDataFolder)),
                  Cp1251ToUtf8(SystemTextToCp1251(c.userData)));
        EXPECT_EQ(Cp1251ToUtf8(SystemTextToCp1251(ini.ProgramToClose)),
                  Cp1251ToUtf8(SystemTextToCp1251(c.programToClose)));
        EXPECT_EQ(ini.Files.size(), c.files);
        EXPECT_EQ(ini.Values.size(), c.values);
        EXPECT_EQ(ini.Links.size(), c.links);
    }
}

TEST(UninstallIni, RefusesDamagedFiles) {
    struct Case {
        const char* name;
        std::string bytes;
        int line;                // where the damage is reported
        std::string reasonPart;  // UTF-8, part of the reason shown to the user
    } cases[] = {
        // Missing or truncated
        {"empty file", "", 1, "обрывается"},
        {"cut inside the settings", Cp1251Lines(Cut(ExampleLines(), 5)), 6, "обрывается"},
        {"cut inside the files", Cp1251Lines(Cut(ExampleLines(), 11)), 11, "[Files]"},
        {"cut before the end line", Cp1251Lines(Cut(ExampleLines(), 20)), 21, "обрывается"},
        {"cut in the middle of a line", Cp1251Lines(ExampleLines()).substr(0, 200), 14, "[Regs]"},
        // Section lines missing or moved
        {"no settings line", Cp1251Lines(Erased(ExampleLines(), 0)), 1, "[Settings]"},
        {"section in lower case", Cp1251Lines(Replaced(ExampleLines(), 9, "[files]")), 10,
         "[Files]"},
        {"no links line", Cp1251Lines(Erased(ExampleLines(), 18)), 19, "[Links]"},
        {"no end line", Cp1251Lines(Replaced(ExampleLines(), 20, "")), 21, "[End]"},
        {"text after the end", Cp1251Lines(ExampleLines()) + "more\r\n", 22, "после [End]"},
        // Counts that do not match the lists
        {"more files counted", Cp1251Lines(Replaced(ExampleLines(), 1, "3")), 14, "[Regs]"},
        {"fewer files counted", Cp1251Lines(Replaced(ExampleLines(), 1, "1")), 12, "[Regs]"},
        {"more values counted", Cp1251Lines(Replaced(ExampleLines(), 7, "2")), 20, "[RegsKeyUn]"},
        {"more shortcuts counted", Cp1251Lines(Replaced(ExampleLines(), 8, "2")), 22, "обрывается"},
        {"fewer shortcuts counted", Cp1251Lines(Replaced(ExampleLines(), 8, "0")), 20, "[End]"},
        {"a huge count", Cp1251Lines(Replaced(ExampleLines(), 7, "2147483647")), 14, "[Regs]"},
        {"a count that is no number", Cp1251Lines(Replaced(ExampleLines(), 1, "два")), 2,
         "не число"},
        {"an empty count", Cp1251Lines(Replaced(ExampleLines(), 8, "")), 9, "не число"},
        {"an uninstall name with an empty part",
         Cp1251Lines(Replaced(ExampleLines(), 17, "Часы\\")), 18, "неверное имя"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<UninstallIni, UninstallIniError> ini = ParseUninstallIni(c.bytes);
        // A refused file gives no value at all, so nothing from it can reach the removal.
        ASSERT_FALSE(ini) << "expected the file to be refused";
        // The reason is converted to UTF-8 so it can be searched for the UTF-8 text in reasonPart.
        std::string reason = Cp1251ToUtf8(SystemTextToCp1251(ini.Error().Reason));
        EXPECT_EQ(ini.Error().Line, c.line) << reason;
        EXPECT_NE(reason.find(c.reasonPart), std::string::npos)
            << "expected a reason with \"" << c.reasonPart << "\", got \"" << reason << "\"";
    }
}

// Lines setup may write that make no sense where they stand are left out and reported; the
// rest of the file is still used.
TEST(UninstallIni, SkipsLinesItCannotUse) {
    // Each case damages one line only. That line is dropped and reported, and the file is still
    // accepted, so the lists shrink by exactly that entry.
    struct Case {
        const char* name;
        std::string bytes;
        int line;                // the line left out
        std::string reasonPart;  // UTF-8, part of the reason shown to the user
        size_t files, links;     // what is still read
    } cases[] = {
        // [Files]
        {"a relative file", Cp1251Lines(Replaced(ExampleLines(), 10, "Brisomel.exe")), 11,
         "не полный путь", 1, 1},
        {"climbing out with ..",
         Cp1251Lines(Replaced(ExampleLines(), 10, "C:\\Program Files\\Brisomel\\..\\x.exe")), 11,
         "не полный путь", 1, 1},
        {"climbing out with .. and a blank",
         Cp1251Lines(Replaced(ExampleLines(), 10, "C:\\Program Files\\Brisomel\\.. \\x.exe")), 11,
         "не полный путь", 1, 1},
        {"the folder itself",
         Cp1251Lines(Replaced(ExampleLines(), 10, "C:\\Program Files\\Brisomel\\")), 11, "папка", 1,
         1},
        {"a device path",
         Cp1251Lines(Replaced(ExampleLines(), 10, "\\\\?\\C:\\Program Files\\Brisomel\\a")), 11,
         "не полный путь", 1, 1},
        {"a sub-folder, not a file",
         Cp1251Lines(Replaced(ExampleLines(), 10, "C:\\Program Files\\Brisomel\\Data\\")), 11,
         "папка", 1, 1},
        {"a wildcard that would match other files",
         Cp1251Lines(Replaced(ExampleLines(), 10, "C:\\Program Files\\Brisomel\\*.exe")), 11,
         "не полный путь", 1, 1},
        {"a stream of a file",
         Cp1251Lines(Replaced(ExampleLines(), 10, "C:\\Program Files\\Brisomel\\a.exe:data")), 11,
         "не полный путь", 1, 1},
        // [Links]
        {"a shortcut that is no .lnk",
         Cp1251Lines(Replaced(ExampleLines(), 19, "C:\\Users\\Мария\\Documents\\report.doc")), 20,
         "не ярлык", 2, 0},
        {"a relative shortcut", Cp1251Lines(Replaced(ExampleLines(), 19, "Удалить.lnk")), 20,
         "не полный путь", 2, 0},
        {"a shortcut of an empty folder lookup",
         Cp1251Lines(Replaced(ExampleLines(), 19, "\\Удалить.lnk")), 20, "не полный путь", 2, 0},
        {"a program group typed with ..",
         Cp1251Lines(Replaced(ExampleLines(), 19,
                              "C:\\Users\\Мария\\Start Menu\\Programs\\..\\Часы\\Удалить.lnk")),
         20, "не полный путь", 2, 0},
        // [Settings]
        {"a relative data folder", Cp1251Lines(Replaced(ExampleLines(), 5, "Data")), 6,
         "не полный путь", 2, 1},
        {"a program to close with a path",
         Cp1251Lines(Replaced(ExampleLines(), 6, "C:\\x\\Brisomel.exe")), 7, "только имя", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UninstallIni ini = ValueOf(ParseUninstallIni(c.bytes));
        // Exactly one line must be left out. A second report would mean the bad line also threw
        // the reading of the lines after it out of step.
        ASSERT_EQ(ini.Skipped.size(), 1u);
        std::string reason = Utf8(ini.Skipped[0].Reason);
        EXPECT_EQ(ini.Skipped[0].Line, c.line) << reason;
        EXPECT_NE(reason.find(c.reasonPart), std::string::npos)
            << "expected a reason with \"" << c.reasonPart << "\", got \"" << reason << "\"";
        EXPECT_EQ(ini.Files.size(), c.files);
        EXPECT_EQ(ini.Links.size(), c.links);
        // The value is never touched by these edits, so this count stays 1 in every case.
        EXPECT_EQ(ini.Values.size(), 1u);
        // A rejected data folder or program to close falls back to empty instead of keeping the
        // text that was rejected.
        EXPECT_EQ(ini.UserDataFolder, u"");
        EXPECT_EQ(ini.ProgramToClose, u"");
    }
}

// Whatever the next run must still remove, and nothing else, with counts that say so.
TEST(UninstallIni, WritesBackOnlyWhatIsLeft) {
    const UninstallRecord read =
        ValueOf(ParseUninstallIni(Cp1251Lines(
                    Replaced(Replaced(Replaced(ExampleLines(), 5, "C:\\Данные"), 8, "2"), 19,
                             "C:\\Меню\\Часы.lnk\r\nC:\\Меню\\Удалить.lnk"))))
            .Record;
    ASSERT_EQ(read.Links.size(), 2u);

    // Going by the cases, the first three members of Leftovers are indexes into Files, Values and
    // Links, and the fourth keeps the data folder. In every written record the counts match the
    // lists that are left, the ask-first flag is kept, an absent data folder is written as an
    // empty line, and the program to close as a single blank.
    struct Case {
        const char* name;
        Leftovers left;
        std::vector<std::string> expected;  // UTF-8 lines
    } cases[] = {
        {"a file in use",
         {{0}, {}, {}, false, false, false},
         {"[Settings]", "1", "Brisomel", "1", "0", "", " ", "0", "0", "[Files]",
          "C:\\Program Files\\Brisomel\\Brisomel.exe", "[Regs]", "[RegsKeyUn]", "Удалить",
          "[Links]", "[End]"}},
        {"the data folder, a value and the second shortcut",
         {{}, {0}, {1}, true, false, false},
         {"[Settings]", "0", "Brisomel", "1", "0", "C:\\Данные", " ", "1", "1", "[Files]", "[Regs]",
          "HKEY_LOCAL_MACHINE", "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", "Brisomel",
          "[RegsKeyUn]", "Удалить", "[Links]", "C:\\Меню\\Удалить.lnk", "[End]"}},
        {"only the uninstall entry",
         {{}, {}, {}, false, false, true},
         {"[Settings]", "0", "Brisomel", "1", "0", "", " ", "0", "0", "[Files]", "[Regs]",
          "[RegsKeyUn]", "Удалить", "[Links]", "[End]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UninstallRecord left = RecordOfWhatIsLeft(read, c.left);
        // Compared as UTF-8 lines so that a difference in the bytes shows up as readable text.
        EXPECT_EQ(Cp1251ToUtf8(WriteUninstallRecord(left)), Cp1251ToUtf8(Cp1251Lines(c.expected)));
        // The next run reads it as a whole.
        EXPECT_EQ(ValueOf(ParseUninstallIni(WriteUninstallRecord(left))).Record, left);
    }
}
