// The text of "Uninstall.ini", byte for byte, and the install folder it is built from; the
// uninstaller reads back what setup wrote.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/PackageScript.h"
#include "format/SystemText.h"
#include "setup/engine/InstallFolder.h"
#include "setup/engine/UninstallInfo.h"
#include "tests/support/Cp1251Text.h"
#include "tests/support/FakeContext.h"
#include "tests/support/ScriptBuilder.h"
#include "tests/support/ValueOf.h"
#include "uninstall/UninstallIni.h"

namespace {

// The uninstall name, used both as a line of "Uninstall.ini" and as the last part of the uninstall
// registry key.
const std::string kUninstallName = "\xD3\xE4\xE0\xEB\xE8\xF2\xFC";  // "Удалить" in cp1251

// The clock's package: two files, one registry entry, one shortcut entry.
PackageScript ClockScript() {
    // Option 4 is a lone blank, which the layout keeps as a line of its own, and option 3 holds
    // %ProgDr%, so the tests show which text of the data folder ends up in the file.
    return ScriptBuilder()
        .Set(Line::ProgramName, "Brisomel")
        .Set(Line::WriteRegistry, "1")
        .Set(Line::CreateShortcuts, "1")
        .Set(Line::ShortcutCount, "1")
        .Set(Line::UninstallName, kUninstallName)
        .Set(Line::UninstallOption1, "1")
        .Set(Line::UninstallOption2, "0")
        .Set(Line::UninstallOption3, "%ProgDr%\\Logs")
        .Set(Line::UninstallOption4, " ")
        .AddRegistry("HKEY_LOCAL_MACHINE", "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run",
                     "Brisomel", "%ProgDr%\\Brisomel.exe", "String")
        .AddFileEntry("Brisomel.exe", "80384")
        .AddFileEntry("Uninstall.exe", "80384")
        .Script();
}

// In these layouts the nine [Settings] lines give the file count, name, options 1 and 2, the data
// folder given to the builder, option 4, the registry count and the number of shortcuts made,
// which follows the list passed in and not ShortcutCount.
TEST(UninstallIni, Layouts) {
    const std::string folder = "C:\\Program Files\\Brisomel\\";
    const std::string link = "C:\\Menu\\Programs\\Brisomel\\" + kUninstallName + ".lnk";
    PackageScript registryOff = ClockScript();
    registryOff.Header(Line::WriteRegistry) = "0";
    PackageScript noFiles = ClockScript();
    // A file count of 0 leaves [Files] empty, and a registry count of -1 leaves [Regs] empty while
    // "-1" is still copied into [Settings].
    noFiles.Header(Line::FileCount) = "0";
    noFiles.Header(Line::RegistryCount) = "-1";

    struct Case {
        const char* name;
        PackageScript script;
        std::vector<std::string> shortcuts;
        std::vector<std::string> expected;
    } cases[] = {
        {"two files, one registry entry, one shortcut: 21 lines",
         ClockScript(),
         {link},
         {"[Settings]",
          "2",
          "Brisomel",
          "1",
          "0",
          "C:\\Program Files\\Brisomel\\Logs",
          " ",
          "1",
          "1",
          "[Files]",
          folder + "Brisomel.exe",
          folder + "Uninstall.exe",
          "[Regs]",
          "HKEY_LOCAL_MACHINE",
          "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run",
          "Brisomel",
          "[RegsKeyUn]",
          kUninstallName,
          "[Links]",
          link,
          "[End]"}},
        {"no shortcut made",
         ClockScript(),
         {},
         {"[Settings]",
          "2",
          "Brisomel",
          "1",
          "0",
          "C:\\Program Files\\Brisomel\\Logs",
          " ",
          "1",
          "0",
          "[Files]",
          folder + "Brisomel.exe",
          folder + "Uninstall.exe",
          "[Regs]",
          "HKEY_LOCAL_MACHINE",
          "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run",
          "Brisomel",
          "[RegsKeyUn]",
          kUninstallName,
          "[Links]",
          "[End]"}},
        {"registry writing off, entries still listed",
         registryOff,
         {},
         {"[Settings]",
          "2",
          "Brisomel",
          "1",
          "0",
          "C:\\Program Files\\Brisomel\\Logs",
          " ",
          "1",
          "0",
          "[Files]",
          folder + "Brisomel.exe",
          folder + "Uninstall.exe",
          "[Regs]",
          "HKEY_LOCAL_MACHINE",
          "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run",
          "Brisomel",
          "[RegsKeyUn]",
          kUninstallName,
          "[Links]",
          "[End]"}},
        {"empty lists, negative count copied as written",
         noFiles,
         {link, link},
         {"[Settings]", "0", "Brisomel", "1", "0", "C:\\Program Files\\Brisomel\\Logs", " ", "-1",
          "2", "[Files]", "[Regs]", "[RegsKeyUn]", kUninstallName, "[Links]", link, link, "[End]"}},
    };
    // CrLfLines joins the lines with CR LF, so the comparison is byte for byte, line ends
    // included.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = ValueOf(
            BuildUninstallIni(c.script, folder, "C:\\Program Files\\Brisomel\\Logs", c.shortcuts));
        EXPECT_EQ(text, CrLfLines(c.expected));
    }
    // Checks the count that the first case's name promises.
    EXPECT_EQ(cases[0].expected.size(), 21u);
}

TEST(UninstallIni, FolderTypedWithoutBackslash) {
    // The folder as typed, without its final backslash.
    FakeContext context("C:\\Program Files\\Brisomel");
    // TakeInstallFolder adds the backslash and stores it back in the context, so calling it again
    // gives the same folder.
    const std::string folder = TakeInstallFolder(context);
    EXPECT_EQ(folder, "C:\\Program Files\\Brisomel\\");
    EXPECT_EQ(context.InstallFolder(), "C:\\Program Files\\Brisomel\\");
    EXPECT_EQ(TakeInstallFolder(context), folder);

    // With the backslash added once, file paths have a single backslash between folder and name.
    const std::string text = ValueOf(BuildUninstallIni(ClockScript(), folder, " ", {}));
    EXPECT_NE(text.find("\r\nC:\\Program Files\\Brisomel\\Brisomel.exe\r\n"), std::string::npos)
        << text;
    // Quoted, so that a folder with blanks stays one path in the uninstall command.
    EXPECT_EQ(QuotedUninstallString(folder), "\"C:\\Program Files\\Brisomel\\Uninstall.exe\"");
    // The uninstall key is the Uninstall key followed by the script's uninstall name.
    EXPECT_EQ(UninstallKeyPath(ClockScript()),
              "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + kUninstallName);
}

// Counts are read as integers, and a text that is not one fails the build with the text quoted in
// its error.
TEST(UninstallIni, CountThatIsNoInteger) {
    struct Case {
        Line line;
        const char* text;
    } cases[] = {{Line::FileCount, "two"}, {Line::RegistryCount, ""}, {Line::RegistryCount, "1.5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(LineNumber(c.line));
        PackageScript script = ClockScript();
        script.Header(c.line) = c.text;
        const Result<std::string> text = BuildUninstallIni(script, "C:\\A\\", " ", {});
        ASSERT_FALSE(text) << "no error";
        EXPECT_EQ(text.Error(), "'" + std::string(c.text) + "' is not a valid integer value");
    }
}

// Round trip: the record built from the script must equal the one read back from the written text,
// and the uninstaller's parser must use every line of it.
TEST(UninstallIni, ReadsBackWhatSetupWrote) {
    const std::string cyrillicFolder = Cp1251Text("C:\\Program Files\\Часы Брисомель\\");
    PackageScript cyrillic = ClockScript();
    cyrillic.Header(Line::ProgramName) = Cp1251Text("Брисомель");
    // Entry 0 is the first file entry and the only registry entry, so Cyrillic reaches both
    // [Files] and [Regs].
    SetEntryLine(cyrillic, 0, FileLine::FileName, Cp1251Text("Данные\\Циферблат.bmp"));
    SetEntryLine(cyrillic, 0, RegistryLine::ValueName, Cp1251Text("Часы"));
    PackageScript registryOff = ClockScript();
    registryOff.Header(Line::WriteRegistry) = "0";
    FakeContext typedWithoutBackslash("C:\\Program Files\\Brisomel");
    const std::string link = Cp1251Text("C:\\Меню\\Программы\\Часы\\Удалить.lnk");

    struct Case {
        const char* name;
        PackageScript script;
        std::string folder;
        std::vector<std::string> shortcuts;
    } cases[] = {
        {"no links", ClockScript(), "C:\\Program Files\\Brisomel\\", {}},
        {"registry off", registryOff, "C:\\Program Files\\Brisomel\\", {link}},
        {"Cyrillic paths", cyrillic, cyrillicFolder, {link, link}},
        {"no trailing backslash", ClockScript(), TakeInstallFolder(typedWithoutBackslash), {link}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UninstallRecord built =
            ValueOf(BuildUninstallRecord(c.script, c.folder, "C:\\Data", c.shortcuts));
        const std::string text =
            ValueOf(BuildUninstallIni(c.script, c.folder, "C:\\Data", c.shortcuts));
        EXPECT_EQ(ValueOf(ReadUninstallRecord(text)), built);

        // What the uninstaller makes of it: every line used, none left out.
        const UninstallIni ini = ValueOf(ParseUninstallIni(text));
        EXPECT_TRUE(ini.Skipped.empty());
        // The parser gives system text; converting back to cp1251 lets it be compared with the
        // script's own bytes.
        EXPECT_EQ(SystemTextToCp1251(ini.ProgramName), c.script.Header(Line::ProgramName));
        ASSERT_EQ(ini.Files.size(), 2u);
        EXPECT_EQ(SystemTextToCp1251(ini.Files[0].Path),
                  c.folder + std::string(c.script.Entry(0, FileLine::FileName)));
        EXPECT_EQ(SystemTextToCp1251(ini.Files[1].Path), c.folder + "Uninstall.exe");
        ASSERT_EQ(ini.Values.size(), 1u);
        EXPECT_EQ(SystemTextToCp1251(ini.Values[0].ValueName),
                  c.script.Entry(0, RegistryLine::ValueName));
        EXPECT_EQ(ini.Links.size(), c.shortcuts.size());
        // The data folder given to the builder comes back as UTF-16 text.
        EXPECT_EQ(ini.UserDataFolder, u"C:\\Data");
    }
}

}  // namespace
