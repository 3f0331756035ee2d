// The text of "Uninstall.ini", byte for byte, and the install folder it is built from; the
// uninstaller reads back what setup wrote.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/engine/InstallContext.h"
#include "setup/engine/InstallFolder.h"
#include "setup/engine/UninstallInfo.h"
#include "setup/package/format/Cp1251.h"
#include "setup/package/format/PackageScript.h"
#include "setup/package/format/SetupError.h"
#include "uninstall/UninstallIni.h"

namespace {

const std::string kUninstallName = "\xD3\xE4\xE0\xEB\xE8\xF2\xFC";  // "Удалить" in cp1251

// The clock's package: two files, one registry entry, one shortcut entry.
PackageScript ClockScript() {
    PackageScript script;
    script.HeaderLines.assign(kHeaderLineCount, "");
    script.HeaderLines[28] = "Brisomel";
    script.HeaderLines[49] = "1";
    script.HeaderLines[50] = "1";
    script.HeaderLines[53] = "1";
    script.HeaderLines[54] = "1";
    script.HeaderLines[55] = kUninstallName;
    script.HeaderLines[57] = "2";
    script.HeaderLines[59] = "1";
    script.HeaderLines[60] = "0";
    script.HeaderLines[61] = "%ProgDr%\\Logs";
    script.HeaderLines[62] = " ";
    script.RegistryLines = {"HKEY_LOCAL_MACHINE",
                            "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", "Brisomel",
                            "%ProgDr%\\Brisomel.exe", "String"};
    script.FileLines = {"Brisomel.exe", "80384", "32", "Uninstall.exe", "80384", "32"};
    return script;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

class FakeContext : public InstallContext {
public:
    explicit FakeContext(std::string folder) : folder_(std::move(folder)) {}
    std::string InstallFolder() override { return folder_; }
    void SetInstallFolder(const std::string& folder) override { folder_ = folder; }
    std::string ProgramGroup() override { return {}; }
    bool IsPlaceTicked(ShortcutPlace) override { return false; }
    void SetStatus(const std::string&) override {}
    void DrawProgress(int) override {}
    void PumpMessages() override {}
    bool CloseConfirmed() override { return false; }
    BusyTargetAnswer AskAboutBusyTarget(const std::string&, const std::string&) override {
        return BusyTargetAnswer::Cancel;
    }
    void MoveToFinishPage() override {}

private:
    std::string folder_;
};

TEST(UninstallIni, Layouts) {
    const std::string folder = "C:\\Program Files\\Brisomel\\";
    const std::string link = "C:\\Menu\\Programs\\Brisomel\\" + kUninstallName + ".lnk";
    PackageScript registryOff = ClockScript();
    registryOff.HeaderLines[49] = "0";
    PackageScript noFiles = ClockScript();
    noFiles.HeaderLines[57] = "0";
    noFiles.HeaderLines[50] = "-1";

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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text =
            BuildUninstallIni(c.script, folder, "C:\\Program Files\\Brisomel\\Logs", c.shortcuts);
        EXPECT_EQ(text, Lines(c.expected));
    }
    EXPECT_EQ(cases[0].expected.size(), 21u);
}

TEST(UninstallIni, FolderTypedWithoutBackslash) {
    FakeContext context("C:\\Program Files\\Brisomel");
    const std::string folder = TakeInstallFolder(context);
    EXPECT_EQ(folder, "C:\\Program Files\\Brisomel\\");
    EXPECT_EQ(context.InstallFolder(), "C:\\Program Files\\Brisomel\\");
    EXPECT_EQ(TakeInstallFolder(context), folder);

    const std::string text = BuildUninstallIni(ClockScript(), folder, " ", {});
    EXPECT_NE(text.find("\r\nC:\\Program Files\\Brisomel\\Brisomel.exe\r\n"), std::string::npos)
        << text;
    EXPECT_EQ(QuotedUninstallString(folder), "\"C:\\Program Files\\Brisomel\\Uninstall.exe\"");
    EXPECT_EQ(UninstallKeyPath(ClockScript()),
              "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + kUninstallName);
}

TEST(UninstallIni, CountThatIsNoInteger) {
    struct Case {
        int line;
        const char* text;
    } cases[] = {{57, "two"}, {50, ""}, {50, "1.5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        PackageScript script = ClockScript();
        script.HeaderLines[c.line] = c.text;
        try {
            BuildUninstallIni(script, "C:\\A\\", " ", {});
            ADD_FAILURE() << "no error";
        } catch (const SetupError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "'" + std::string(c.text) + "' is not a valid integer value");
        }
    }
}

TEST(UninstallIni, ReadsBackWhatSetupWrote) {
    const std::string cyrillicFolder = Utf8ToCp1251("C:\\Program Files\\Часы Брисомель\\");
    PackageScript cyrillic = ClockScript();
    cyrillic.Header(Line::ProgramName) = Utf8ToCp1251("Брисомель");
    cyrillic.FileLines[static_cast<size_t>(FileLine::FileName)] =  // entry 0
        Utf8ToCp1251("Данные\\Циферблат.bmp");
    cyrillic.RegistryLines[static_cast<size_t>(RegistryLine::ValueName)] = Utf8ToCp1251("Часы");
    PackageScript registryOff = ClockScript();
    registryOff.Header(Line::WriteRegistry) = "0";
    FakeContext typedWithoutBackslash("C:\\Program Files\\Brisomel");
    const std::string link = Utf8ToCp1251("C:\\Меню\\Программы\\Часы\\Удалить.lnk");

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
            BuildUninstallRecord(c.script, c.folder, "C:\\Data", c.shortcuts);
        const std::string text = BuildUninstallIni(c.script, c.folder, "C:\\Data", c.shortcuts);
        EXPECT_EQ(ReadUninstallRecord(text), built);

        // What the uninstaller makes of it: every line used, none left out.
        const UninstallIni ini = ParseUninstallIni(text);
        EXPECT_TRUE(ini.Skipped.empty());
        EXPECT_EQ(EncodeCp1251(ini.ProgramName), c.script.Header(Line::ProgramName));
        ASSERT_EQ(ini.Files.size(), 2u);
        EXPECT_EQ(EncodeCp1251(ini.Files[0].Path),
                  c.folder + c.script.Entry(0, FileLine::FileName));
        EXPECT_EQ(EncodeCp1251(ini.Files[1].Path), c.folder + "Uninstall.exe");
        ASSERT_EQ(ini.Values.size(), 1u);
        EXPECT_EQ(EncodeCp1251(ini.Values[0].ValueName),
                  c.script.Entry(0, RegistryLine::ValueName));
        EXPECT_EQ(ini.Links.size(), c.shortcuts.size());
        EXPECT_EQ(ini.UserDataFolder, u"C:\\Data");
    }
}

}  // namespace
