// ExpandPathMacro over fixed folders: which macro, which remainder, which cut.
#include <gtest/gtest.h>

#include <string>

#include "setup/engine/PathMacro.h"
#include "tests/support/ValueOf.h"

namespace {

// The lookups in the order program files, Windows folder, system folder, the folders that
// %PROGFS%, %WINDIR% and %SYSDIR% stand for in the cases below.
const FolderLookups kLookups{
    [] { return std::string("C:\\Program Files"); },
    [] { return std::string("C:\\Windows"); },
    [] { return std::string("C:\\Windows\\System32"); },
};

TEST(PathMacro, Expansions) {
    // Longer than the 255-character cut, so the cases can tell where the cut falls.
    const std::string a300(300, 'a');
    // 3 + 96 + 1 = 100 characters; with its final backslash dropped it adds 99 characters, and 99
    // + 200 = 299 is cut to 255 after the expansion, since the 208-character input is under the
    // limit.
    const std::string longFolder = "C:\\" + std::string(96, 'f') + "\\";  // 100 characters
    struct Case {
        const char* name;
        std::string text;
        std::string installFolder;
        std::string expected;
    } cases[] = {
        // Each macro, any case on the script side.
        {"progfs with rest", "%ProgFs%\\Tools", "C:\\A\\", "C:\\Program Files\\Tools"},
        {"progfs alone", "%PROGFS%", "C:\\A\\", "C:\\Program Files"},
        {"progfs lower case", "%progfs%\\x", "", "C:\\Program Files\\x"},
        {"windir", "%WinDir%\\notepad.exe", "", "C:\\Windows\\notepad.exe"},
        {"sysdir", "%SYSDIR%\\kernel32.dll", "", "C:\\Windows\\System32\\kernel32.dll"},
        // The install folder: one final backslash dropped, nothing added.
        {"progdr folder with backslash", "%ProgDr%\\App.exe", "C:\\A\\", "C:\\A\\App.exe"},
        {"progdr folder without backslash", "%ProgDr%\\App.exe", "C:\\A", "C:\\A\\App.exe"},
        {"progdr alone", "%PROGDR%", "C:\\A\\", "C:\\A"},
        {"progdr empty folder alone", "%PROGDR%", "", "C:\\Program Files\\Vozid"},
        {"progdr empty folder keeps rest", "%progdr%\\Run.exe", "",
         "C:\\Program Files\\Vozid\\Run.exe"},
        {"progdr result cut to 255", "%PROGDR%" + std::string(200, 'r'), longFolder,
         (longFolder.substr(0, 99) + std::string(200, 'r')).substr(0, 255)},
        // After an opening quote, so that a path with blanks stays one word in a Run value.
        {"quoted progdr", "\"%ProgDr%\\Brisomel.exe\"", "C:\\Program Files\\Brisomel\\",
         "\"C:\\Program Files\\Brisomel\\Brisomel.exe\""},
        {"quoted progdr with arguments", "\"%PROGDR%\\a.exe\" /min", "C:\\A",
         "\"C:\\A\\a.exe\" /min"},
        {"quoted progdr empty folder", "\"%ProgDr%\\a.exe\"", "",
         "\"C:\\Program Files\\Vozid\\a.exe\""},
        {"quoted progfs", "\"%progfs%\\Tools\\t.exe\"", "", "\"C:\\Program Files\\Tools\\t.exe\""},
        {"quoted windir", "\"%WINDIR%\\notepad.exe\"", "", "\"C:\\Windows\\notepad.exe\""},
        {"quoted progdr result cut to 255", "\"%PROGDR%" + std::string(200, 'r'), longFolder,
         ("\"" + longFolder.substr(0, 99) + std::string(200, 'r')).substr(0, 255)},
        {"quoted unknown name", "\"%PROGXX%\\a\"", "", "\"%PROGXX%\\a\""},
        {"quote alone", "\"", "C:\\A\\", "\""},
        {"quoted text shorter than a macro", "\"%PROGDR", "C:\\A\\", "\"%PROGDR"},
        {"two quotes before the macro", "\"\"%PROGDR%\\a\"\"", "C:\\A\\", "\"\"%PROGDR%\\a\"\""},
        {"blank before the quoted macro", " \"%PROGDR%\\a\"", "C:\\A\\", " \"%PROGDR%\\a\""},
        {"single quote is no quote", "'%PROGDR%\\a'", "C:\\A\\", "'%PROGDR%\\a'"},
        // Left alone.
        {"macro not first", "x%PROGFS%", "", "x%PROGFS%"},
        {"unknown name", "%PROGXX%\\a", "", "%PROGXX%\\a"},
        {"no closing percent at 8", "%PROGFS\\x", "", "%PROGFS\\x"},
        {"no opening percent", "PROGFS%%x", "", "PROGFS%%x"},
        {"seven characters", "%PROGF%", "", "%PROGF%"},
        {"empty", "", "C:\\A\\", ""},
        {"non-ascii letters not folded", "%PROGF\xF3%", "", "%PROGF\xF3%"},
        // Only the first of two macros.
        {"second macro stays", "%PROGFS%%WINDIR%", "", "C:\\Program Files%WINDIR%"},
        // The input is cut to 255 characters before anything else.
        {"long text without macro", a300, "", a300.substr(0, 255)},
        {"long text with macro", "%PROGFS%" + a300, "", "C:\\Program Files" + a300.substr(0, 247)},
    };
    // Every case expands successfully; ValueOf takes the value out of the result.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ValueOf(ExpandPathMacro(c.text, kLookups, c.installFolder)), c.expected);
    }
}

// An empty folder replaces the macro with nothing and keeps the rest, so "%SYSDIR%" alone gives an
// empty string and not a failure.
TEST(PathMacro, MissingFolderLeavesTheRemainder) {
    const FolderLookups empty{[] { return std::string(); }, [] { return std::string(); },
                              [] { return std::string(); }};
    EXPECT_EQ(ValueOf(ExpandPathMacro("%ProgFs%\\Tools", empty, "")), "\\Tools");
    EXPECT_EQ(ValueOf(ExpandPathMacro("%SYSDIR%", empty, "")), "");
}

// Lookups run lazily: only %WINDIR% calls one, %PROGDR% takes the given install folder and plain
// text calls none, so the total is 1.
TEST(PathMacro, LooksUpOnlyTheFolderItExpands) {
    int calls = 0;
    const FolderLookups counting{[&] { return ++calls, std::string("P"); },
                                 [&] { return ++calls, std::string("W"); },
                                 [&] { return ++calls, std::string("S"); }};
    EXPECT_EQ(ValueOf(ExpandPathMacro("%WINDIR%\\x", counting, "")), "W\\x");
    EXPECT_EQ(ValueOf(ExpandPathMacro("%PROGDR%\\x", counting, "C:\\A\\")), "C:\\A\\x");
    EXPECT_EQ(ValueOf(ExpandPathMacro("plain", counting, "")), "plain");
    EXPECT_EQ(calls, 1);
}

// The failing lookup's error is passed through unchanged, and only when its macro is expanded:
// %WINDIR% still works with the same lookups.
TEST(PathMacro, AFailedLookupFailsTheExpansion) {
    const FolderLookups failing{[]() -> Result<std::string> { return Fail("no folder"); },
                                [] { return std::string("W"); }, [] { return std::string("S"); }};
    const Result<std::string> expanded = ExpandPathMacro("%PROGFS%\\x", failing, "");
    ASSERT_FALSE(expanded);
    EXPECT_EQ(expanded.Error(), "no folder");
    EXPECT_EQ(ValueOf(ExpandPathMacro("%WINDIR%\\x", failing, "")), "W\\x");
}

}  // namespace
