// The engine's small tables: progress widths, registry data, shortcut paths, file errors, the
// restart's flags.
#include <gtest/gtest.h>

#include <string>

#include "format/PackageScript.h"
#include "setup/engine/BusyTargets.h"
#include "setup/engine/FileIoError.h"
#include "setup/engine/PayloadFiles.h"
#include "setup/engine/RegistryEntries.h"
#include "setup/engine/RestartFlags.h"
#include "setup/engine/Shortcuts.h"
#include "tests/support/ScriptBuilder.h"
#include "tests/support/ValueOf.h"

namespace {

// The cases fit done * 456 / total, truncated: 1 of 7 is 65.1, so 65; 1 of 500 is 0.9, so 0. A
// total of 0 gives 0, and 2000000000 of 2000000000 still gives 456, so the product must not
// overflow 32 bits.
TEST(Progress, Widths) {
    struct Case {
        int done, total, width;
    } cases[] = {
        {1, 3, 152},     {2, 3, 304}, {3, 3, 456}, {1, 1, 456},     {0, 2, 0},
        {1, 7, 65},      {2, 7, 130}, {3, 7, 195}, {6, 7, 390},     {1, 456, 1},
        {455, 456, 455}, {0, 0, 0},   {1, 500, 0}, {499, 500, 455}, {2000000000, 2000000000, 456},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.done) + "/" + std::to_string(c.total));
        EXPECT_EQ(ProgressWidth(c.done, c.total), c.width);
    }
}

// A leading $ means hexadecimal, a leading space is allowed, and -1 is kept as its 32-bit pattern;
// other text fails with a message quoting it.
TEST(RegistryNames, DwordDataAndKeyPaths) {
    struct Case {
        const char* data;
        uint32_t value;
    } cases[] = {{"$FF", 255}, {"-1", 0xFFFFFFFFu}, {" 10", 10}, {"$FFFFFFFF", 0xFFFFFFFFu}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(ValueOf(DwordData(c.data)), c.value);
    }
    const Result<uint32_t> notANumber = DwordData("C:\\x");
    ASSERT_FALSE(notANumber);
    EXPECT_EQ(notANumber.Error(), "'C:\\x' is not a valid integer value");
    // The leading backslash is dropped, so a path of a single backslash becomes empty.
    EXPECT_EQ(KeyPathBelowRoot("\\Software\\X"), "Software\\X");
    EXPECT_EQ(KeyPathBelowRoot("Software\\X"), "Software\\X");
    EXPECT_EQ(KeyPathBelowRoot("\\"), "");
}

// Programs shortcuts go into a subfolder named after the group and desktop shortcuts go straight
// into the folder; the file name is the shortcut name plus .lnk.
TEST(ShortcutPlaces, FilePaths) {
    EXPECT_EQ(ShortcutFilePath("C:\\Menu\\Programs", ShortcutPlace::Programs, "Group", "Run"),
              "C:\\Menu\\Programs\\Group\\Run.lnk");
    EXPECT_EQ(ShortcutFilePath("C:\\Desk", ShortcutPlace::Desktop, "Group", "Run"),
              "C:\\Desk\\Run.lnk");
    // A folder the registry does not know puts the shortcut at the root of the drive.
    EXPECT_EQ(ShortcutFilePath("", ShortcutPlace::Taskbar, "Group", "Run"), "\\Run.lnk");
}

// $401 is 1025, so the three sizes add up to 1024 + 1025 + 0 = 2049 bytes, which PayloadSizeKb
// rounds up to 3; FolderPart keeps the trailing backslash.
TEST(PayloadEntries, FieldsAndPaths) {
    PackageScript script = ScriptBuilder()
                               .AddFileEntry("a.exe", "1024")
                               .AddFileEntry("Data\\Sounds\\b.wav", "$401", "1")
                               .AddFileEntry("c", "0", "2")
                               .Script();
    const PayloadFile b = ValueOf(PayloadFileAt(script, 1));
    EXPECT_EQ(b.FileName, "Data\\Sounds\\b.wav");
    EXPECT_EQ(b.FileSize, 1025);
    EXPECT_EQ(b.FileAttributes, 1);
    EXPECT_EQ(FileNamePart(b.FileName), "b.wav");
    EXPECT_EQ(FolderPart("C:\\A\\" + b.FileName), "C:\\A\\Data\\Sounds\\");
    EXPECT_EQ(FileNamePart("c"), "c");
    EXPECT_EQ(FolderPart("c"), "");
    EXPECT_EQ(ValueOf(PayloadSizeKb(script)), 3u);  // 2049 bytes

    // One non-numeric attribute line makes both reading that entry and summing all sizes fail.
    SetEntryLine(script, 1, FileLine::FileAttributes, "archive");
    const Result<PayloadFile> archive = PayloadFileAt(script, 1);
    ASSERT_FALSE(archive);
    EXPECT_EQ(archive.Error(), "'archive' is not a valid integer value");
    EXPECT_FALSE(PayloadSizeKb(script));
}

TEST(FileErrors, Messages) {
    struct Case {
        uint32_t code;
        const char* message;
    } cases[] = {
        {2, "File not found"},     {123, "Invalid filename"}, {4, "Too many open files"},
        {5, "File access denied"}, {112, "Disk full"},        {39, "Disk full"},
        {3, "I/O error 3"},        {32, "I/O error 32"},
    };
    // Codes 112 and 39 share one message; codes without a message of their own fall back to I/O
    // error followed by the number.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(FileIoErrorMessage(c.code), c.message);
    }
}

// The uninstaller's option line names the program setup offers to close when it holds a target.
TEST(BusyTargets, ProgramToCloseIsAFileNameAlone) {
    struct Case {
        std::string line;
        std::string program;
    } cases[] = {
        {"Brisomel.exe", "Brisomel.exe"},
        {"\xD7\xE0\xF1\xFB.exe", "\xD7\xE0\xF1\xFB.exe"},  // "Часы.exe"
        {"", ""},
        {" ", ""},
        {" \t ", ""},
        {"bin\\Brisomel.exe", ""},
        {"bin/Brisomel.exe", ""},
        {"C:Brisomel.exe", ""},
    };
    // Blank or whitespace-only lines, and any line with a folder separator or a drive prefix, give
    // an empty name.
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.line + "'");
        PackageScript script;
        script.HeaderLines.assign(kHeaderLineCount, "");
        script.Header(Line::UninstallOption4) = c.line;
        EXPECT_EQ(ProgramToClose(script), c.program);
    }
}

// Only a restart-mode line of exactly "1" waits for the programs that would hold the restart
// up; every other line forces them to close.
TEST(Restart, FlagsFromTheRestartModeLine) {
    struct Case {
        std::string line;
        unsigned flags;
    } cases[] = {
        {"1", 2},  {"0", 6}, {"", 6},   {" 1", 6}, {"1 ", 6},
        {"01", 6}, {"2", 6}, {"$1", 6}, {"-1", 6},
    };
    // The waiting case gives 2, and every other line gives 6, which is the same value with bit 4
    // also set.
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.line + "'");
        PackageScript script;
        script.HeaderLines.assign(kHeaderLineCount, "");
        script.Header(Line::RestartMode) = c.line;
        EXPECT_EQ(RestartFlags(script), c.flags);
    }
}

}  // namespace
