// What the uninstaller decides to remove once every path of the record is resolved: the
// place itself is judged, never the way the record spells it, and nothing behind a link is
// followed. The file system is a small table here; the real one is tested under Wine.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "format/Cp1251.h"
#include "format/SystemText.h"
#include "tests/support/Cp1251Text.h"
#include "tests/support/ScriptBuilder.h"
#include "tests/support/ValueOf.h"
#include "uninstall/RemovalPlan.h"

namespace {

using State = ResolvedPath::State;

std::string Utf8(std::u16string_view text) {
    return Cp1251ToUtf8(SystemTextToCp1251(text));
}

std::u16string Utf16(std::string_view utf8) {
    return DecodeCp1251(Cp1251Text(utf8));
}

// What exists, under which other names (an 8.3 name, another drive letter for a folder),
// where the links are, and what cannot be checked.
struct FakeFileSystem {
    std::vector<std::u16string> Existing;
    std::vector<std::pair<std::u16string, std::u16string>> Aliases;  // other name, real one
    std::vector<std::u16string> Links;
    std::vector<std::u16string> Unavailable;

    static bool IsAtOrBelow(std::u16string_view path, std::u16string_view folder) {
        return IsSamePath(path, folder) || IsInsideFolder(path, folder);
    }

    ResolvedPath operator()(std::u16string_view written) const {
        if (IsNetworkPath(written)) return {State::Network, {}, 0};
        std::u16string path(written);
        for (const auto& [alias, real] : Aliases) {
            if (IsAtOrBelow(path, alias)) path = real + path.substr(alias.size());
        }
        for (const std::u16string& link : Links) {
            if (IsAtOrBelow(path, link)) return {State::Link, link, 0};
        }
        for (const std::u16string& folder : Unavailable) {
            if (IsAtOrBelow(path, folder)) return {State::Unavailable, {}, 5};
        }
        for (const std::u16string& existing : Existing) {
            if (IsSamePath(path, existing)) return {State::Exists, existing, 0};
        }
        return {State::Missing, path, 0};
    }
};

FakeFileSystem Machine() {
    FakeFileSystem fs;
    fs.Existing = {
        u"C:\\Program Files",
        u"C:\\Program Files\\Часы",
        u"C:\\Program Files\\Часы\\Uninstall.exe",
        u"C:\\Program Files\\Часы\\Часы.exe",
        u"C:\\Program Files\\Часы\\Data\\skin.bmp",
        u"C:\\Program Files\\Часы\\Logs",
        u"C:\\Program Files\\Другая",
        u"C:\\Program Files\\Другая\\x.exe",
        u"C:\\Program Files\\Uninstall.exe",
        u"C:\\ProgramData\\Часы",
        u"C:\\ProgramData\\Другая",
        u"C:\\Users\\Пётр\\AppData\\Roaming\\Часы",
        u"C:\\Users\\Мария\\Desktop\\report.lnkx",
        u"C:\\Users\\Мария\\Start Menu\\Programs\\Часы\\Удалить.lnk",
        u"C:\\Windows",
    };
    fs.Aliases = {
        {u"C:\\PROGRA~1", u"C:\\Program Files"},
        {u"S:\\", u"C:\\Program Files\\Часы\\"},
        {u"C:\\Users\\Мария\\Desktop\\REPORT~1.LNK", u"C:\\Users\\Мария\\Desktop\\report.lnkx"},
    };
    fs.Links = {u"C:\\Documents and Settings", u"C:\\ProgramData\\Ссылка",
                u"C:\\Program Files\\Часы\\Plugins"};
    fs.Unavailable = {u"D:\\"};
    return fs;
}

ProtectedFolders Kept(const std::u16string& installFolder) {
    ProtectedFolders kept;
    kept.KeptWithContents = {u"C:\\Windows"};
    kept.Kept = {u"C:\\Program Files", u"C:\\ProgramData", u"C:\\Users", u"C:\\Users\\Мария"};
    kept.Areas = {{u"C:\\Users", {u"C:\\Users\\Мария"}, u"другого пользователя"},
                  {u"C:\\Program Files", {installFolder}, u"другой программы"}};
    kept.OtherPrograms = {u"C:\\ProgramData\\Другая"};
    return kept;
}

constexpr char kOwnFile[] = "C:\\Program Files\\Часы\\Uninstall.exe";
constexpr char kLink[] = "C:\\Users\\Мария\\Start Menu\\Programs\\Часы\\Удалить.lnk";

// The record with one file, one link and option 3 as given, in UTF-8.
std::string IniBytes(const std::string& file, const std::string& link,
                     const std::string& dataFolder = " ", const std::string& wholeFolder = "0") {
    return Cp1251Lines({"[Settings]", "2", "Часы", "1", wholeFolder, dataFolder, " ", "0", "1",
                        "[Files]", file, kOwnFile, "[Regs]", "[RegsKeyUn]", "Часы", "[Links]", link,
                        "[End]"});
}

Result<RemovalPlan, RemovalRefused> Plan(const std::string& bytes,
                                         const std::string& ownFile = kOwnFile) {
    const FakeFileSystem fs = Machine();
    const Result<InstallPlace, RemovalRefused> place = ResolveInstallPlace(Utf16(ownFile), fs);
    if (!place) return Fail(place.Error());
    return PlanRemoval(ValueOf(ParseUninstallIni(bytes)), *place, Kept(place->Folder), fs);
}

std::vector<std::string> Utf8Paths(const std::vector<PlannedPath>& paths) {
    std::vector<std::string> texts;
    for (const PlannedPath& path : paths) texts.push_back(Utf8(path.Path));
    return texts;
}

}  // namespace

TEST(RemovalPlan, PlansThePlaceItselfAndSkipsWhatItWillNotFollow) {
    const std::string file = "C:\\Program Files\\Часы\\Часы.exe";
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> files, links;  // planned, final forms
        std::string dataFolder;
        std::string skippedPart;  // empty: nothing skipped
    } cases[] = {
        {"as setup writes it", IniBytes(file, kLink), {file}, {kLink}, "", ""},
        {"a file through an 8.3 name of the install folder's parent",
         IniBytes("C:\\PROGRA~1\\Часы\\Часы.exe", kLink),
         {file},
         {kLink},
         "",
         ""},
        {"a file through another drive letter for the install folder",
         IniBytes("S:\\Часы.exe", kLink),
         {file},
         {kLink},
         "",
         ""},
        {"a file already gone, in a sub-folder",
         IniBytes("C:\\Program Files\\Часы\\Data\\old.bmp", kLink),
         {"C:\\Program Files\\Часы\\Data\\old.bmp"},
         {kLink},
         "",
         ""},
        {"a file behind a link inside the install folder",
         IniBytes("C:\\Program Files\\Часы\\Plugins\\a.dll", kLink),
         {},
         {kLink},
         "",
         "через ссылку «C:\\Program Files\\Часы\\Plugins»"},
        {"a file on a drive that cannot be checked",
         IniBytes("D:\\Часы\\a.dll", kLink),
         {},
         {kLink},
         "",
         "не удаётся проверить"},
        {"a data folder of the program's own",
         IniBytes(file, kLink, "C:\\ProgramData\\Часы"),
         {file},
         {kLink},
         "C:\\ProgramData\\Часы",
         ""},
        {"a data folder inside the install folder",
         IniBytes(file, kLink, "C:\\Program Files\\Часы\\Logs"),
         {file},
         {kLink},
         "C:\\Program Files\\Часы\\Logs",
         ""},
        {"a data folder already gone",
         IniBytes(file, kLink, "C:\\ProgramData\\Нет"),
         {file},
         {kLink},
         "",
         ""},
        {"a data folder that cannot be checked",
         IniBytes(file, kLink, "D:\\Часы"),
         {file},
         {kLink},
         "",
         "не удаётся проверить"},
        {"a shortcut behind the legacy profiles junction",
         IniBytes(file, "C:\\Documents and Settings\\Мария\\Desktop\\Часы.lnk"),
         {file},
         {},
         "",
         "через ссылку «C:\\Documents and Settings»"},
        {"a shortcut on the network",
         IniBytes(file, "\\\\server\\share\\Часы.lnk"),
         {file},
         {},
         "",
         "сетевую"},
        {"an 8.3 name of something that is no shortcut",
         IniBytes(file, "C:\\Users\\Мария\\Desktop\\REPORT~1.LNK"),
         {file},
         {},
         "",
         "не к ярлыку"},
        {"a line the reader left out",
         IniBytes("Часы.exe", kLink),
         {},
         {kLink},
         "",
         "не полный путь"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<RemovalPlan, RemovalRefused> planned = Plan(c.bytes);
        if (!planned) {
            ADD_FAILURE() << "refused: " << Utf8(planned.Error().Reason);
            continue;
        }
        const RemovalPlan& plan = *planned;
        EXPECT_EQ(Utf8(plan.InstallFolder), "C:\\Program Files\\Часы");
        EXPECT_EQ(Utf8Paths(plan.Files), c.files) << "the uninstaller itself is left for the end";
        EXPECT_EQ(Utf8Paths(plan.Links), c.links);
        EXPECT_EQ(Utf8(plan.DataFolder), c.dataFolder);
        if (c.skippedPart.empty()) {
            EXPECT_TRUE(plan.Skipped.empty()) << Utf8(plan.Skipped.at(0));
        } else {
            ASSERT_EQ(plan.Skipped.size(), 1u);
            EXPECT_NE(Utf8(plan.Skipped[0]).find(c.skippedPart), std::string::npos)
                << "expected \"" << c.skippedPart << "\" in \"" << Utf8(plan.Skipped[0]) << "\"";
        }
    }
}

TEST(RemovalPlan, RefusesWhereGoingOnWouldBeUnsafe) {
    const std::string file = "C:\\Program Files\\Часы\\Часы.exe";
    struct Case {
        const char* name;
        std::string bytes;
        std::string ownFile;
        std::string reasonPart;
    } cases[] = {
        // A file of [Files] that is not the install folder's
        {"a file elsewhere", IniBytes("C:\\Windows\\notepad.exe", kLink), kOwnFile, "за пределы"},
        {"a folder with the same beginning", IniBytes("C:\\Program Files\\Часы2\\x.exe", kLink),
         kOwnFile, "за пределы"},
        {"an 8.3 name of another program's file", IniBytes("C:\\PROGRA~1\\Другая\\x.exe", kLink),
         kOwnFile, "(на самом деле «C:\\Program Files\\Другая\\x.exe») ведёт за пределы"},
        {"the install folder through a network share",
         IniBytes("\\\\localhost\\C$\\Program Files\\Часы\\Часы.exe", kLink), kOwnFile,
         "за пределы"},
        // Option 3, a folder removed with everything in it
        {"a data folder that is a link", IniBytes(file, kLink, "C:\\ProgramData\\Ссылка"), kOwnFile,
         "через ссылку «C:\\ProgramData\\Ссылка»"},
        {"a data folder below a link", IniBytes(file, kLink, "C:\\ProgramData\\Ссылка\\Data"),
         kOwnFile, "через ссылку «C:\\ProgramData\\Ссылка»"},
        {"a data folder behind the legacy profiles junction",
         IniBytes(file, kLink, "C:\\Documents and Settings\\Мария\\AppData"), kOwnFile,
         "через ссылку"},
        {"an 8.3 name of Program Files", IniBytes(file, kLink, "C:\\PROGRA~1"), kOwnFile,
         "папка системы"},
        {"a network path to the Windows folder",
         IniBytes(file, kLink, "\\\\localhost\\C$\\Windows"), kOwnFile, "сетевой путь"},
        {"another user's data", IniBytes(file, kLink, "C:\\Users\\Пётр\\AppData\\Roaming\\Часы"),
         kOwnFile, "другого пользователя"},
        {"another program's folder in ProgramData",
         IniBytes(file, kLink, "C:\\ProgramData\\Другая"), kOwnFile,
         "другой установленной программы"},
        {"another program's folder in Program Files",
         IniBytes(file, kLink, "C:\\Program Files\\Другая"), kOwnFile, "другой программы"},
        {"the install folder as data", IniBytes(file, kLink, "C:\\Program Files\\Часы"), kOwnFile,
         "лежит папка программы"},
        // Option 2, the install folder with everything in it
        {"Program Files as the install folder",
         IniBytes("C:\\Program Files\\Другая\\x.exe", kLink, " ", "1"),
         "C:\\Program Files\\Uninstall.exe", "папка системы"},
        // Where the uninstaller itself runs from
        {"an uninstaller behind a link", IniBytes(file, kLink),
         "C:\\Documents and Settings\\Мария\\Часы\\Uninstall.exe", "через ссылку"},
        {"an uninstaller on the network", IniBytes(file, kLink),
         "\\\\server\\share\\Часы\\Uninstall.exe", "сетевой путь"},
        {"an uninstaller on a drive that cannot be checked", IniBytes(file, kLink),
         "D:\\Часы\\Uninstall.exe", "не удаётся проверить"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<RemovalPlan, RemovalRefused> planned = Plan(c.bytes, c.ownFile);
        ASSERT_FALSE(planned) << "expected the removal to be refused";
        const std::u16string& reason = planned.Error().Reason;
        EXPECT_NE(Utf8(reason).find(c.reasonPart), std::string::npos)
            << "expected \"" << c.reasonPart << "\" in \"" << Utf8(reason) << "\"";
    }
}
