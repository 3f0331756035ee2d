// What the uninstaller decides to remove once every path of the record is resolved: the
// place itself is judged, never the way the record spells it, and nothing behind a link is
// followed. The file system is a small table here; the real one is tested under Wine.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "format/Cp1251.h"
#include "format/SystemText.h"
#include "format/UninstallRecord.h"
#include "tests/support/Cp1251Text.h"
#include "tests/support/ScriptBuilder.h"
#include "tests/support/ValueOf.h"
#include "uninstall/RemovalPlan.h"

namespace {

using State = ResolvedPath::State;

// Goes through code page 1251, so only characters of that code page survive; it serves messages
// and comparisons with the UTF-8 literals.
std::string Utf8(std::u16string_view text) {
    return Cp1251ToUtf8(SystemTextToCp1251(text));
}

// Turns a UTF-8 literal into code page 1251 bytes and decodes those into the UTF-16 text the code
// under test takes.
std::u16string Utf16(std::string_view utf8) {
    return DecodeCp1251(Cp1251Text(utf8));
}

// What exists, under which other names (an 8.3 name, another drive letter for a folder),
// where the links are, and what cannot be checked.
struct FakeFileSystem {
    // Paths that exist, compared whole with IsSamePath; a folder's contents are listed separately.
    std::vector<std::u16string> Existing;
    // Each pair is (other name, real name); a path at or below the other name has that prefix
    // replaced.
    std::vector<std::pair<std::u16string, std::u16string>> Aliases;  // other name, real one
    // Paths that are links; anything at or below one resolves to the link itself.
    std::vector<std::u16string> Links;
    // Folders whose contents cannot be checked; anything at or below them resolves as Unavailable.
    std::vector<std::u16string> Unavailable;

    // A path counts when it names the folder itself or lies inside it, so a link or alias also
    // matches its own path.
    static bool IsAtOrBelow(std::u16string_view path, std::u16string_view folder) {
        return IsSamePath(path, folder) || IsInsideFolder(path, folder);
    }

    // Resolution order matters: network paths first, then aliases are rewritten, then links,
    // unavailable folders and existing paths are checked, so a link reached through an 8.3 name is
    // still found as a link.
    ResolvedPath operator()(std::u16string_view written) const {
        // A network path is never rewritten, so \\localhost\C$\... does not map onto the C: drive
        // here.
        if (IsNetworkPath(written)) return {State::Network, {}, 0};
        std::u16string path(written);
        for (const auto& [alias, real] : Aliases) {
            if (IsAtOrBelow(path, alias)) path = real + path.substr(alias.size());
        }
        for (const std::u16string& link : Links) {
            // The result carries the link's own path, which the skip and refusal reasons quote.
            if (IsAtOrBelow(path, link)) return {State::Link, link, 0};
        }
        for (const std::u16string& folder : Unavailable) {
            // An unavailable place carries no path and a nonzero error code.
            if (IsAtOrBelow(path, folder)) return {State::Unavailable, {}, 5};
        }
        for (const std::u16string& existing : Existing) {
            // A match returns the spelling stored in Existing as the final path.
            if (IsSamePath(path, existing)) return {State::Exists, existing, 0};
        }
        // A missing path keeps its rewritten form, so a file already gone under an alias is still
        // planned under its real folder.
        return {State::Missing, path, 0};
    }
};

// A small machine: the install folder, another program's folder, data folders in ProgramData and a
// user profile, two shortcuts and the Windows folder.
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
        {u"C:\\Program Files\\Часы\\ЧАСЫ~1.EXE", u"C:\\Program Files\\Часы\\Часы.exe"},
        {u"C:\\Program Files\\Часы\\UNINST~1.EXE", u"C:\\Program Files\\Часы\\Uninstall.exe"},
    };
    // Three links, one inside the install folder itself, so a path can be inside the install
    // folder and still behind a link.
    fs.Links = {u"C:\\Documents and Settings", u"C:\\ProgramData\\Ссылка",
                u"C:\\Program Files\\Часы\\Plugins"};
    // Everything on D: resolves as Unavailable.
    fs.Unavailable = {u"D:\\"};
    return fs;
}

// The protected folders the plan checks against, built around the install folder actually resolved
// for each case.
ProtectedFolders Kept(const std::u16string& installFolder) {
    ProtectedFolders kept;
    kept.KeptWithContents = {u"C:\\Windows"};
    kept.Kept = {u"C:\\Program Files", u"C:\\ProgramData", u"C:\\Users", u"C:\\Users\\Мария"};
    // Inside C:\Users only Мария's folder is allowed and inside Program Files only the install
    // folder; the third text is the fragment the refusal reason quotes.
    kept.Areas = {{u"C:\\Users", {u"C:\\Users\\Мария"}, u"другого пользователя"},
                  {u"C:\\Program Files", {installFolder}, u"другой программы"}};
    // A folder known to belong to another program, which option 3 must not take.
    kept.OtherPrograms = {u"C:\\ProgramData\\Другая"};
    return kept;
}

// The uninstaller's own path; IniBytes lists it last in [Files], and the plans leave it out of
// Files.
constexpr char kOwnFile[] = "C:\\Program Files\\Часы\\Uninstall.exe";
constexpr char kLink[] = "C:\\Users\\Мария\\Start Menu\\Programs\\Часы\\Удалить.lnk";

// The record with one file, one link and option 3 as given, in UTF-8.
std::string IniBytes(const std::string& file, const std::string& link,
                     const std::string& dataFolder = " ", const std::string& wholeFolder = "0") {
    // A single blank for the data folder means none, as the cases expecting an empty DataFolder
    // show; wholeFolder "0" leaves option 2 off.
    return Cp1251Lines({"[Settings]", "2", "Часы", "1", wholeFolder, dataFolder, " ", "0", "1",
                        "[Files]", file, kOwnFile, "[Regs]", "[RegsKeyUn]", "Часы", "[Links]", link,
                        "[End]"});
}

// The entry setup writes for this installation, into a folder it made.
UninstallEntry ThisInstallationsEntry() {
    UninstallEntry entry;
    // Exists and FolderPreexisting 0 describe an entry for a folder setup made, so option 2 may
    // take it.
    entry.Exists = true;
    entry.FolderPreexisting = 0;
    // The quoted uninstaller path and an install location with a trailing backslash are both
    // matched against the resolved install folder as places, not as text.
    entry.UninstallString = u"\"C:\\Program Files\\Часы\\Uninstall.exe\"";
    entry.InstallLocation = u"C:\\Program Files\\Часы\\";
    return entry;
}

Result<RemovalPlan, RemovalRefused> Plan(const std::string& bytes,
                                         const std::string& ownFile = kOwnFile,
                                         const UninstallEntry& entry = ThisInstallationsEntry()) {
    // Every call builds a fresh machine, so no state passes between cases.
    const FakeFileSystem fs = Machine();
    // The install place comes from the uninstaller's own path; a refusal there returns before the
    // record is even read.
    const Result<InstallPlace, RemovalRefused> place = ResolveInstallPlace(Utf16(ownFile), fs);
    if (!place) return Fail(place.Error());
    // ParseUninstallIni is unwrapped with ValueOf, so a record that fails to parse fails the test
    // outright instead of counting as a refusal.
    return PlanRemoval(ValueOf(ParseUninstallIni(bytes)), *place, entry, Kept(place->Folder), fs);
}

// Converts each planned path to UTF-8 so whole lists can be compared with the expected literals.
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
        // Only a fragment of the single skip reason is checked, so the rest of its wording may
        // change.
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
        {"a name with trailing dots and blanks, which Windows drops",
         IniBytes(file + ". .", kLink),
         {file},
         {kLink},
         "",
         ""},
        {"a file by its 8.3 name",
         IniBytes("C:\\Program Files\\Часы\\ЧАСЫ~1.EXE", kLink),
         {file},
         {kLink},
         "",
         ""},
        {"the uninstaller by its 8.3 name, left for the end",
         IniBytes("C:\\PROGRA~1\\Часы\\UNINST~1.EXE", kLink),
         {},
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
        // Every case here should produce a plan; a refusal is reported and continue lets the
        // remaining cases still run.
        if (!planned) {
            ADD_FAILURE() << "refused: " << Utf8(planned.Error().Reason);
            continue;
        }
        const RemovalPlan& plan = *planned;
        // The install folder is reported in its real form, without a trailing backslash, whichever
        // alias the record used.
        EXPECT_EQ(Utf8(plan.InstallFolder), "C:\\Program Files\\Часы");
        // Files hold final forms, so an 8.3 name, a drive alias or trailing dots and blanks all
        // show up as the one real path.
        EXPECT_EQ(Utf8Paths(plan.Files), c.files) << "the uninstaller itself is left for the end";
        EXPECT_EQ(Utf8Paths(plan.Links), c.links);
        EXPECT_EQ(Utf8(plan.DataFolder), c.dataFolder);
        if (c.skippedPart.empty()) {
            // gtest streams the message only when the check fails, so at(0) runs only when Skipped
            // is not empty.
            EXPECT_TRUE(plan.Skipped.empty()) << Utf8(plan.Skipped.at(0));
        } else {
            // ASSERT returns from the whole test function, so a wrong number of skips ends the
            // remaining cases as well.
            ASSERT_EQ(plan.Skipped.size(), 1u);
            EXPECT_NE(Utf8(plan.Skipped[0]).find(c.skippedPart), std::string::npos)
                << "expected \"" << c.skippedPart << "\" in \"" << Utf8(plan.Skipped[0]) << "\"";
        }
    }
}

// Unlike a skip, a refusal fails the whole plan; each case expects a fragment of its reason.
TEST(RemovalPlan, RefusesWhereGoingOnWouldBeUnsafe) {
    const std::string file = "C:\\Program Files\\Часы\\Часы.exe";
    struct Case {
        const char* name;
        std::string bytes;
        // ownFile moves the uninstaller itself, which changes the install place every other check
        // is judged against.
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
        // Passes the case's own uninstaller path, so the install place is resolved again for each
        // case.
        const Result<RemovalPlan, RemovalRefused> planned = Plan(c.bytes, c.ownFile);
        // A plan that was not refused ends the test here, before Error() is read.
        ASSERT_FALSE(planned) << "expected the removal to be refused";
        const std::u16string& reason = planned.Error().Reason;
        EXPECT_NE(Utf8(reason).find(c.reasonPart), std::string::npos)
            << "expected \"" << c.reasonPart << "\" in \"" << Utf8(reason) << "\"";
    }
}

// The record lies where a standard user may change it; only a record whose digest the entry
// holds, under HKEY_LOCAL_MACHINE, is used.
TEST(RemovalPlan, UsesOnlyARecordTheEntryVouchesFor) {
    // The record exactly as setup writes it; its digest is the one the vouching entry holds.
    const std::string bytes = IniBytes("C:\\Program Files\\Часы\\Часы.exe", kLink);
    std::string changed = bytes;
    // Replaces the dot of the first ".exe" with '_', a one-byte change that still parses.
    changed[changed.find(".exe")] = '_';
    UninstallEntry vouching = ThisInstallationsEntry();
    vouching.Digest = RecordDigest(bytes);
    UninstallEntry noDigest = ThisInstallationsEntry();
    UninstallEntry wrongDigest = vouching;
    // A digest of the changed bytes: the record now on disk is the original, which no longer
    // matches what the entry holds.
    wrongDigest.Digest = RecordDigest(changed);
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string entryName;
        UninstallEntry entry;
        // An empty fragment means the record must be accepted.
        std::string reasonPart;  // empty: used
    } cases[] = {
        {"as setup wrote it", bytes, u"Часы", vouching, ""},
        {"changed by one byte", changed, u"Часы", vouching, "изменён после установки"},
        {"put back after the uninstaller rewrote it", bytes, u"Часы", wrongDigest,
         "изменён после установки"},
        {"an entry without a digest", bytes, u"Часы", noDigest, "нет его контрольной суммы"},
        {"an entry that is not there", bytes, u"Часы", UninstallEntry{}, "нет записи «Часы»"},
        {"no entry named", bytes, u"", vouching, "не называет записи"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<void, RemovalRefused> checked =
            CheckRecord(c.bytes, u"C:\\Program Files\\Часы\\Uninstall.ini", c.entryName, c.entry);
        if (c.reasonPart.empty()) {
            // The message is streamed only on failure, so Error() is read only when the check
            // refused.
            EXPECT_TRUE(checked) << Utf8(checked.Error().Reason);
            continue;
        }
        ASSERT_FALSE(checked) << "expected the record to be refused";
        const std::string reason = Utf8(checked.Error().Reason);
        EXPECT_NE(reason.find(c.reasonPart), std::string::npos)
            << "expected \"" << c.reasonPart << "\" in \"" << reason << "\"";
        // Every refusal quotes the record's path in guillemets, whatever its reason.
        EXPECT_NE(reason.find("«C:\\Program Files\\Часы\\Uninstall.ini»"), std::string::npos)
            << reason;
    }
}

// The entry goes only when it is this installation's, judged by the places its values name,
// not by how they spell them. A record may name an entry another program has since taken.
TEST(RemovalPlan, RemovesOnlyThisInstallationsEntry) {
    struct Case {
        const char* name;
        std::u16string uninstallString, installLocation;
        bool removed;
    } cases[] = {
        {"as setup writes it", u"\"C:\\Program Files\\Часы\\Uninstall.exe\"",
         u"C:\\Program Files\\Часы\\", true},
        {"unquoted, as an older setup wrote it", u"C:\\Program Files\\Часы\\Uninstall.exe", u"",
         true},
        {"through an 8.3 name", u"\"C:\\PROGRA~1\\Часы\\Uninstall.exe\"", u"", true},
        {"through another drive letter for the folder", u"S:\\Uninstall.exe", u"", true},
        {"only the install location", u"\"C:\\Program Files\\Другая\\x.exe\" /S",
         u"C:\\PROGRA~1\\Часы", true},
        {"another program's", u"\"C:\\Program Files\\Другая\\x.exe\" /S",
         u"C:\\Program Files\\Другая\\", false},
        {"an uninstaller of that name elsewhere", u"\"C:\\Program Files\\Uninstall.exe\"",
         u"C:\\Program Files", false},
        {"a place behind a link", u"\"C:\\Program Files\\Часы\\Plugins\\Uninstall.exe\"",
         u"C:\\Program Files\\Часы\\Plugins", false},
        {"nothing named", u"", u"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the entry's two values vary; the record and the install place stay the same in
        // every case.
        UninstallEntry entry = ThisInstallationsEntry();
        entry.UninstallString = c.uninstallString;
        entry.InstallLocation = c.installLocation;
        const RemovalPlan plan =
            ValueOf(Plan(IniBytes("C:\\Program Files\\Часы\\Часы.exe", kLink), kOwnFile, entry));
        EXPECT_EQ(plan.RemoveEntry, c.removed);
        if (c.removed) {
            // When the entry goes, nothing is reported about keeping it.
            EXPECT_TRUE(plan.EntryKept.empty()) << Utf8(plan.EntryKept);
        } else {
            // A kept entry is reported with its name, so the user learns which entry was left
            // alone.
            EXPECT_NE(Utf8(plan.EntryKept).find("Запись «Часы»"), std::string::npos)
                << "the entry left alone is reported: " << Utf8(plan.EntryKept);
        }
    }
}

// Option 2 takes the whole install folder only when setup found it empty or missing; what was
// there before is not the installation's.
TEST(RemovalPlan, KeepsAFolderThatHeldSomethingBeforeSetup) {
    struct Case {
        const char* name;
        std::string option2;
        // 0 means setup made the folder, 1 that it was there before; nullopt means the entry does
        // not say.
        std::optional<uint32_t> preexisting;
        std::string ownFile;
        bool removeWholeFolder, keepsEarlierFolder;
    } cases[] = {
        {"made by setup", "1", 0, kOwnFile, true, false},
        {"there before setup", "1", 1, kOwnFile, false, true},
        {"not known: an entry of an older setup", "1", std::nullopt, kOwnFile, false, true},
        {"option 2 off", "0", 1, kOwnFile, false, false},
        // Nothing of Program Files is taken, so nothing needs refusing
        {"Program Files itself, there before setup", "1", 1, "C:\\Program Files\\Uninstall.exe",
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UninstallEntry entry = ThisInstallationsEntry();
        entry.FolderPreexisting = c.preexisting;
        // The entry names the case's own uninstaller, so in the last case it belongs to Program
        // Files itself.
        entry.UninstallString = u"\"" + Utf16(c.ownFile) + u"\"";
        // ValueOf requires a plan even when option 2 points at Program Files, because a folder
        // that was there before is never taken whole.
        const RemovalPlan plan =
            ValueOf(Plan(IniBytes("C:\\Program Files\\Часы\\Часы.exe", kLink, " ", c.option2),
                         c.ownFile, entry));
        EXPECT_EQ(plan.RemoveWholeFolder, c.removeWholeFolder);
        // KeepsEarlierFolder is set only when option 2 is on and setup is not known to have made
        // the folder; with option 2 off it stays false.
        EXPECT_EQ(plan.KeepsEarlierFolder, c.keepsEarlierFolder);
    }
}

// A record lists thousands of files, a folder's one after another: each folder is looked up once
// for its run of files, never each file, whose final path the deletion checks through its own
// handle.
TEST(RemovalPlan, LooksUpEachFolderOnceForItsRunOfFiles) {
    const std::string folder = "C:\\Program Files\\Часы";
    // The files form three runs by folder: a and b in the install folder, c and d in Data, then e
    // with the uninstaller back in the install folder.
    const std::vector<std::string> files = {
        folder + "\\a.exe",       folder + "\\b.exe", folder + "\\Data\\c.bmp",
        folder + "\\Data\\d.bmp", folder + "\\e.exe",
    };
    // Six files, no registry values, no shortcuts.
    const std::string bytes = Cp1251Lines(
        {"[Settings]", "6",      "Часы",    "1",           "0",      " ",       " ",
         "0",          "0",      "[Files]", files[0],      files[1], files[2],  files[3],
         files[4],     kOwnFile, "[Regs]",  "[RegsKeyUn]", "Часы",   "[Links]", "[End]"});
    const FakeFileSystem fs = Machine();
    std::vector<std::string> asked;
    // Wraps the machine and records every path the plan asks about, in order.
    const ResolvePathFunction recording = [&](std::u16string_view path) {
        asked.push_back(Utf8(path));
        return fs(path);
    };
    // The install place is resolved with the unrecorded machine, so its lookups do not count
    // below.
    const InstallPlace place = ValueOf(ResolveInstallPlace(Utf16(kOwnFile), fs));
    const RemovalPlan plan =
        ValueOf(PlanRemoval(ValueOf(ParseUninstallIni(bytes)), place, ThisInstallationsEntry(),
                            Kept(place.Folder), recording));
    // Files keep the record's order and leave out the uninstaller itself.
    EXPECT_EQ(Utf8Paths(plan.Files), files);
    const auto times = [&asked](const std::string& path) {
        return std::count(asked.begin(), asked.end(), path);
    };
    // No file is looked up on its own; only the folders holding them are.
    for (const std::string& file : files) EXPECT_EQ(times(file), 0) << file;
    // Data is asked once for its run of two files.
    EXPECT_EQ(times(folder + "\\Data"), 1);
    // The install folder is asked once per run, and its files come in two runs because Data's run
    // lies between them.
    EXPECT_EQ(times(folder), 2) << "two runs of files in the install folder";
}
