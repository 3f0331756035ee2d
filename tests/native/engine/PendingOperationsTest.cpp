// The restart's pending file operations: the list read and written back, and the operations a
// reinstall takes off so that the restart leaves its new files alone.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "format/Cp1251.h"
#include "setup/engine/PendingOperations.h"
#include "tests/support/Cp1251Text.h"

namespace {

using namespace std::string_literals;

// Zeros show as "|", ASCII as itself and anything else as "?", so the list's separators can be
// seen in a failure message.
std::string Shown(const std::u16string& list) {
    std::string text;
    for (const char16_t c : list) {
        text += c == 0 ? "|" : c < 0x80 ? std::string(1, static_cast<char>(c)) : "?";
    }
    return text;
}

// Each operation is a source and a destination text, each ending in a zero, and the list ends with
// one more zero; an empty destination is a deletion, and a leading "!" stays part of the
// destination.
TEST(PendingOperations, ReadAndWrittenBack) {
    struct Case {
        const char* name;
        std::u16string list;
        size_t count;
        std::u16string formatted;  // what writing the list back gives
    } cases[] = {
        {"empty", u""s, 0, u"\0"s},
        {"the list's end alone", u"\0"s, 0, u"\0"s},
        {"a deletion", u"\\??\\C:\\a\0\0\0"s, 1, u"\\??\\C:\\a\0\0\0"s},
        {"a deletion and a rename", u"\\??\\C:\\a\0\0\\??\\C:\\b\0!\\??\\C:\\c\0\0"s, 2,
         u"\\??\\C:\\a\0\0\\??\\C:\\b\0!\\??\\C:\\c\0\0"s},
        // Written by a program that forgot the list's own end.
        {"no final zero", u"\\??\\C:\\a\0\\??\\C:\\b\0"s, 1, u"\\??\\C:\\a\0\\??\\C:\\b\0\0"s},
        {"a source without its destination", u"\\??\\C:\\a"s, 0, u"\0"s},
    };
    // Written back, a list always ends with its final zero: an empty list becomes a single zero, a
    // list without its final zero gains one, and an unfinished pair is dropped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<PendingOperation> operations = ParsePendingOperations(c.list);
        EXPECT_EQ(operations.size(), c.count);
        EXPECT_EQ(Shown(FormatPendingOperations(operations)), Shown(c.formatted));
    }
    // The rename's "!" is not taken off the destination, and a deletion's destination is empty.
    const std::vector<PendingOperation> two =
        ParsePendingOperations(u"\\??\\C:\\a\0\0\\??\\C:\\b\0!\\??\\C:\\c\0\0"s);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(Shown(two[0].To), "");
    EXPECT_EQ(Shown(two[1].From), "\\??\\C:\\b");
    EXPECT_EQ(Shown(two[1].To), "!\\??\\C:\\c");
}

// An uninstall that met files in use left their deletion, and the uninstaller's own, for the
// restart; a reinstall before it used to lose those files at the restart.
TEST(PendingOperations, AReinstallTakesOffWhatWouldUndoIt) {
    // The folder with its final backslash; the sound file's name is cp1251 text, so matching must
    // fold letter case in cp1251 and not only in ASCII.
    const std::string folder = "C:\\Program Files\\App\\";
    const std::string sound = "Data\\" + Cp1251Text("Звук.wav");
    const std::vector<std::string_view> names = {"App.exe", sound, "Uninstall.exe"};
    // Another program's deletion, put first in every list; it must always stay, with its place and
    // its zeros.
    const std::u16string other = u"\\??\\C:\\Other\\x.dll\0\0"s;
    struct Case {
        const char* name;
        std::u16string operation;  // one pair, both texts closed
        bool takenOff;
    } cases[] = {
        {"deletion of a target", u"\\??\\C:\\Program Files\\App\\App.exe\0\0"s, true},
        {"in other letter case", u"\\??\\c:\\PROGRAM FILES\\app\\app.EXE\0\0"s, true},
        {"Cyrillic in other case", u"\\??\\C:\\Program Files\\App\\Data\\ЗВУК.WAV\0\0"s, true},
        {"the uninstaller's own file", u"\\??\\C:\\Program Files\\App\\Uninstall.exe\0\0"s, true},
        {"the install folder", u"\\??\\C:\\Program Files\\App\0\0"s, true},
        {"the install folder with a backslash", u"\\??\\C:\\Program Files\\App\\\0\0"s, true},
        {"a folder holding a target", u"\\??\\C:\\Program Files\\App\\Data\0\0"s, true},
        {"a target moved away", u"\\??\\C:\\Program Files\\App\\App.exe\0\\??\\C:\\t\0"s, true},
        {"another file put in its place",
         u"\\??\\C:\\Temp\\new.exe\0!\\??\\C:\\Program Files\\App\\App.exe\0"s, true},
        {"without the NT prefix", u"C:\\Program Files\\App\\App.exe\0\0"s, true},
        {"the same deletion twice",
         u"\\??\\C:\\Program Files\\App\\App.exe\0\0C:\\Program Files\\App\\App.exe\0\0"s, true},
        {"another file in the folder", u"\\??\\C:\\Program Files\\App\\Old.dll\0\0"s, false},
        {"a folder of a similar name", u"\\??\\C:\\Program Files\\App2\0\0"s, false},
        {"a file named like the folder", u"\\??\\C:\\Program Files\\App.exe\0\0"s, false},
        {"a file moved to a folder of ours", u"\\??\\C:\\t\0\\??\\C:\\Program Files\\App\0"s,
         false},
        {"a name that ends like a target", u"\\??\\C:\\Program Files\\App\\XApp.exe\0\0"s, false},
    };
    // The list as the restart would read it: the other deletion, the case's pair and the list's
    // end. A taken-off case returns the list with only the other pair; otherwise there is nothing
    // to change and no list is returned.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string list = other + c.operation + u'\0';
        // A pair goes when its source is a target, the install folder or a folder holding a
        // target, or its destination is a target, compared by whole path components, any case and
        // with or without the NT prefix; a destination that is only our folder keeps it.
        const std::optional<std::u16string> kept =
            WithoutOperationsOnTargets(list, folder, ListedPayloadNames(names));
        if (c.takenOff) {
            ASSERT_TRUE(kept.has_value());
            EXPECT_EQ(Shown(*kept), Shown(other + u'\0')) << "only the other program's is left";
        } else {
            // The message is only built when the expectation fails, that is when kept holds a
            // value.
            EXPECT_FALSE(kept.has_value()) << Shown(*kept);
        }
    }
}

TEST(PendingOperations, UncPathsAndAnEmptiedList) {
    const std::string folder = "\\\\server\\share\\App\\";
    const std::vector<std::string_view> names = {"App.exe"};
    const std::optional<std::u16string> kept = WithoutOperationsOnTargets(
        u"\\??\\UNC\\server\\share\\App\\App.exe\0\0\0"s, folder, ListedPayloadNames(names));
    ASSERT_TRUE(kept.has_value());
    // Taking off the only operation leaves the list's end, a single zero, and not an empty string.
    EXPECT_EQ(Shown(*kept), "|") << "an empty list";
    // An empty list has nothing to take off, so no list is returned.
    EXPECT_FALSE(WithoutOperationsOnTargets(u""s, folder, ListedPayloadNames(names)).has_value());
}

}  // namespace
