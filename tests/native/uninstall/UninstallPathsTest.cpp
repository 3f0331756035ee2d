// The path rules that keep the uninstaller inside what it installed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/Cp1251.h"
#include "format/SystemText.h"
#include "uninstall/UninstallPaths.h"

namespace {

// Converts through CP1251, so test labels and failure output show the Cyrillic names readably.
std::string Utf8(std::u16string_view text) {
    return Cp1251ToUtf8(SystemTextToCp1251(text));
}

}  // namespace

// A full path has a drive letter followed by a separator, or a server and a share. Drive-relative
// and rooted forms are refused, and so are device prefixes. Any "." or ".." part is refused too,
// even one written with blanks such as ". .". A name that only starts with a dot is fine. Any
// wildcard, reserved character, tab, or a colon after the drive also makes the path not full.
TEST(UninstallPaths, TellsFullPaths) {
    struct Case {
        std::u16string path;
        bool full;
    } cases[] = {
        {u"C:\\Program Files\\Brisomel\\a.exe", true},
        {u"c:/x", true},
        {u"C:\\", true},
        {u"\\\\server\\share\\x", true},
        {u"\\\\server\\share", true},
        {u"C:x", false},
        {u"\\x", false},
        {u"x\\y", false},
        {u"", false},
        {u"\\\\server", false},
        {u"\\\\?\\C:\\x", false},
        {u"\\\\.\\C:\\x", false},
        {u"C:\\a\\.\\b", false},
        {u"C:\\a\\..\\b", false},
        {u"C:\\a\\. .\\b", false},
        {u"C:\\a\\..", false},
        {u"C:\\a\\.hidden", true},
        // Characters Windows refuses in a name: a lookup would match other files, or a stream
        {u"C:\\a\\*.exe", false},
        {u"C:\\a\\b?.exe", false},
        {u"C:\\a\\<b>", false},
        {u"C:\\a\\b\"", false},
        {u"C:\\a\\b|c", false},
        {u"C:\\a\\b.exe:stream", false},
        {u"C:\\a\\b\tc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.path));
        EXPECT_EQ(IsFullPath(c.path), c.full);
    }
}

// A network path starts with two separators of either kind, but a "\\?\" device prefix does not
// count as one. A shortcut is any path whose last part ends in ".lnk", in any case. A path that
// only contains "lnk" elsewhere is not a shortcut.
TEST(UninstallPaths, TellsNetworkPathsAndShortcuts) {
    struct Case {
        std::u16string path;
        bool network;
        bool shortcut;
    } cases[] = {
        {u"\\\\server\\share\\Часы.lnk", true, true},
        {u"\\\\localhost\\C$\\Windows", true, false},
        {u"//server/share/x.LNK", true, true},
        {u"C:\\Users\\Мария\\Desktop\\Часы.Lnk", false, true},
        {u"C:\\a.lnk.txt", false, false},
        {u"lnk", false, false},
        {u"\\\\?\\C:\\x.lnk", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.path));
        EXPECT_EQ(IsNetworkPath(c.path), c.network);
        EXPECT_EQ(IsShortcutPath(c.path), c.shortcut);
    }
}

// Only paths strictly below the folder count, never the folder itself, with or without a trailing
// separator. Case is ignored, Cyrillic included, and so are slash direction, doubled separators
// and trailing dots and blanks in a part. "Часы2" shows that a plain text prefix is not enough.
TEST(UninstallPaths, TellsWhatLiesInsideAFolder) {
    const std::u16string folder = u"C:\\Program Files\\Часы";
    struct Case {
        std::u16string path;
        bool inside;
    } cases[] = {
        {u"C:\\Program Files\\Часы\\a.exe", true},
        {u"c:\\PROGRAM FILES\\ЧАСЫ\\Data\\b.bmp", true},
        {u"C:/Program Files/Часы/a.exe", true},
        {u"C:\\Program Files\\\\Часы\\a.exe", true},
        {u"C:\\Program Files\\Часы. \\a.exe", true},  // Windows drops trailing dots and blanks
        {u"C:\\Program Files\\Часы", false},
        {u"C:\\Program Files\\Часы\\", false},
        {u"C:\\Program Files\\Часы2\\a.exe", false},
        {u"C:\\Program Files\\a.exe", false},
        {u"D:\\Program Files\\Часы\\a.exe", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.path));
        EXPECT_EQ(IsInsideFolder(c.path, folder), c.inside);
    }
}

// Returns the folders between the base and the file, deepest first. Neither the base nor the
// file's own folder above it is included. The names are spelled as in the path, not the base:
// "Programs\Часы" keeps the path's case. A path outside the base gives nothing.
TEST(UninstallPaths, ListsTheFoldersBetween) {
    struct Case {
        std::u16string path;
        std::u16string base;
        std::vector<std::u16string> folders;
    } cases[] = {
        {u"C:\\P\\B\\a.exe", u"C:\\P\\B", {}},
        {u"C:\\P\\B\\Data\\Skins\\a.bmp",
         u"C:\\P\\B",
         {u"C:\\P\\B\\Data\\Skins", u"C:\\P\\B\\Data"}},
        {u"C:\\S\\Programs\\Часы\\Удалить.lnk", u"c:\\s\\programs\\", {u"C:\\S\\Programs\\Часы"}},
        {u"C:\\S\\Programs\\Удалить.lnk", u"C:\\S\\Programs", {}},
        {u"C:\\Desktop\\Удалить.lnk", u"C:\\S\\Programs", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.path));
        EXPECT_EQ(FoldersBetween(c.path, c.base), c.folders);
    }
}

// The deletion opens the name as written in the long form, which drops nothing: the name must
// already be the one Windows takes.
TEST(UninstallPaths, SplitsOffTheLastName) {
    // Trailing dots and blanks are stripped from the name, and the folder keeps its original
    // slashes. A trailing separator makes the last folder the name. A drive root or a network
    // share keeps its final separator, so the folder stays usable.
    struct Case {
        std::u16string path, folder, name;
    } cases[] = {
        {u"C:\\P\\B\\a.exe", u"C:\\P\\B", u"a.exe"},
        {u"C:\\P\\B\\a.exe. . ", u"C:\\P\\B", u"a.exe"},
        {u"C:/P/B/a.exe", u"C:/P/B", u"a.exe"},
        {u"C:\\P\\B\\Data\\", u"C:\\P\\B", u"Data"},
        {u"C:\\a.exe", u"C:\\", u"a.exe"},
        {u"\\\\server\\share\\a.exe", u"\\\\server\\share\\", u"a.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.path));
        const FolderAndName split = SplitLastName(c.path);
        EXPECT_EQ(Utf8(split.Folder), Utf8(c.folder));
        EXPECT_EQ(Utf8(split.Name), Utf8(c.name));
    }
}

// KeptWithContents refuses the folder itself and anything inside it. Kept refuses the folder
// itself and any folder that holds one. Areas refuse anything inside the area that lies outside
// its listed folders. OtherPrograms refuses the folder, anything inside it, and any folder above
// it. For example, "C:\Users\МАРИЯ\AppData" holds the kept Roaming folder, and "Windows." matches
// "C:\Windows" once its dot is dropped.
TEST(UninstallPaths, RefusesToRemoveFoldersOfTheSystemAndTheUser) {
    ProtectedFolders kept;
    kept.KeptWithContents = {u"C:\\Windows"};
    kept.Kept = {u"C:\\Program Files", u"C:\\Users\\Мария", u"C:\\Users",
                 u"C:\\Users\\Мария\\AppData\\Roaming"};
    kept.Areas = {
        {u"C:\\Users", {u"C:\\Users\\Мария", u"C:\\Users\\Public"}, u"другого пользователя"},
        {u"C:\\Program Files", {u"C:\\Program Files\\Часы"}, u"другой программы"}};
    kept.OtherPrograms = {u"C:\\ProgramData\\Другая"};
    struct Case {
        std::u16string folder;
        std::string reasonPart;  // empty: allowed
    } cases[] = {
        {u"C:\\Program Files\\Часы", ""},
        {u"C:\\Users\\Мария\\AppData\\Roaming\\Часы", ""},
        {u"D:\\Games\\Часы", ""},
        {u"C:\\", "корень диска"},
        {u"c:/", "корень диска"},
        {u"\\\\server\\share\\", "корень диска"},
        {u"C:\\Windows", "папка системы"},
        {u"C:\\WINDOWS\\System32\\drivers", "лежит в системной папке"},
        {u"C:\\Windows.\\Temp", "лежит в системной папке"},
        {u"C:\\Program Files", "папка системы"},
        {u"C:\\Program Files\\", "папка системы"},
        {u"C:\\Users\\Мария", "папка системы"},
        {u"C:\\Users\\МАРИЯ\\AppData", "содержит папку"},
        {u"C:\\Users", "папка системы"},
        {u"Часы", "не полный"},
        {u"C:\\Program Files\\..", "не полный"},
        // Folders other users and other programs own
        {u"C:\\Users\\Пётр\\AppData\\Roaming\\Часы", "другого пользователя"},
        {u"C:\\Users\\Пётр", "другого пользователя"},
        {u"C:\\Users\\Public\\Documents\\Часы", ""},
        {u"C:\\Users\\Мария\\Documents\\Часы", ""},
        {u"C:\\Program Files\\Другая", "другой программы"},
        {u"C:\\Program Files\\Часы\\Logs", ""},
        {u"C:\\ProgramData\\Другая", "другой установленной программы"},
        {u"C:\\ProgramData\\Другая\\Data", "другой установленной программы"},
        {u"C:\\ProgramData", "другой установленной программы"},
        {u"C:\\ProgramData\\Часы", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.folder));
        std::string reason = Utf8(WhyFolderIsProtected(c.folder, kept));
        // An empty reason is the only sign that the folder may be removed.
        if (c.reasonPart.empty()) {
            EXPECT_EQ(reason, "");
        } else {
            EXPECT_NE(reason.find(c.reasonPart), std::string::npos)
                << "expected a reason with \"" << c.reasonPart << "\", got \"" << reason << "\"";
        }
    }
}

// The program is the text up to the closing quote, with leading blanks and any arguments after it
// dropped. A command without quotes is taken whole as the path, blanks and all. A missing closing
// quote takes the rest of the text, and empty or blank input gives an empty program.
TEST(UninstallPaths, FindsTheProgramOfACommand) {
    struct Case {
        std::u16string command;
        std::u16string program;
    } cases[] = {
        {u"\"C:\\Program Files\\Часы\\Uninstall.exe\"", u"C:\\Program Files\\Часы\\Uninstall.exe"},
        {u"  \"C:\\Program Files\\Часы\\Uninstall.exe\" /S",
         u"C:\\Program Files\\Часы\\Uninstall.exe"},
        // Unquoted, as an older setup wrote it: the blanks belong to the path
        {u"C:\\Program Files\\Часы\\Uninstall.exe", u"C:\\Program Files\\Часы\\Uninstall.exe"},
        {u"\"C:\\Часы\\Uninstall.exe", u"C:\\Часы\\Uninstall.exe"},
        {u"\"\"", u""},
        {u"   ", u""},
        {u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.command));
        EXPECT_EQ(Utf8(ProgramOfCommand(c.command)), Utf8(c.program));
    }
}
