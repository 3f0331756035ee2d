/*
 * Tests BuildSummaryText, which lists the ready page's choices: the folder label, the path on an
 * indented line and a blank line after it, then, when shortcuts are on, the group part and the
 * chosen shortcut places. Expected texts are built from the same cp1251 constants, with CRLF
 * breaks and four-space indents, and compared byte for byte.
 */
#include <gtest/gtest.h>

#include "format/ScriptLayout.h"
#include "setup/wizard/Summary.h"
#include "setup/wizard/WizardTexts.h"
#include "tests/support/ScriptBuilder.h"

namespace {

const std::string kFolderPart = std::string(kFolderLabel) + "\r\n    C:\\Apps\\Clock\\\r\n\r\n";
const std::string kGroupPart = std::string(kGroupLabel) + "\r\n    Tools\r\n\r\n";
const std::string kShortcutsHead = std::string(kSummaryShortcuts) + "\r\n";
const std::string kProgramsPlace(ShortcutPlaceText(ShortcutPlace::Programs));
const std::string kStartMenuPlace(ShortcutPlaceText(ShortcutPlace::StartMenu));
const std::string kDesktopPlace(ShortcutPlaceText(ShortcutPlace::Desktop));
const std::string kTaskbarPlace(ShortcutPlaceText(ShortcutPlace::Taskbar));

// Every listed place but the taskbar goes through this; the taskbar line, the last, has the indent
// and no break.
std::string Indented(const std::string& caption) {
    return "    " + caption + "\r\n";
}

}  // namespace

TEST(Summary, FolderPartIsCp1251Bytes) {
    SummaryChoices choices;
    choices.Folder = "C:\\X";
    // "Директория установки:" in the Cyrillic code page.
    EXPECT_EQ(Hex(BuildSummaryText(choices)),
              Hex("\xC4\xE8\xF0\xE5\xEA\xF2\xEE\xF0\xE8\xFF \xF3\xF1\xF2\xE0\xED\xEE\xE2\xEA"
                  "\xE8:\r\n    C:\\X\r\n\r\n"));
}

TEST(Summary, ListsTheChoicesByteForByte) {
    // Each SummaryBox is {ticked, shown}, as the cases bear out: a place is listed only when both
    // hold, while the group is listed whenever the programs box is ticked, shown or not.
    const SummaryBox on{true, true}, hiddenOn{true, false}, offShown{false, true}, off{};
    struct Case {
        const char* name;
        bool shortcutsOn;
        SummaryBox programs, startMenu, desktop, taskbar;
        std::string expected;
    } cases[] = {
        {"shortcuts off: folder only", false, on, on, on, on, kFolderPart},
        {"group and two shortcuts", true, on, off, on, off,
         kFolderPart + kGroupPart + kShortcutsHead + Indented(kProgramsPlace) +
             Indented(kDesktopPlace)},
        {"group listed by default without a programs entry", true, hiddenOn, off, on, hiddenOn,
         kFolderPart + kGroupPart + kShortcutsHead + Indented(kDesktopPlace)},
        {"unticked programs box drops the group", true, offShown, on, off, off,
         kFolderPart + kShortcutsHead + Indented(kStartMenuPlace)},
        {"taskbar line ends without a line break", true, on, on, on, on,
         kFolderPart + kGroupPart + kShortcutsHead + Indented(kProgramsPlace) +
             Indented(kStartMenuPlace) + Indented(kDesktopPlace) + "    " + kTaskbarPlace},
        {"no box ticked", true, offShown, offShown, offShown, offShown,
         kFolderPart + kShortcutsHead},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Aggregate order: folder, shortcuts on, group name, then the four boxes.
        SummaryChoices choices{"C:\\Apps\\Clock\\", c.shortcutsOn, "Tools",  c.programs,
                               c.startMenu,         c.desktop,     c.taskbar};
        std::string actual = BuildSummaryText(choices);
        // On a mismatch both texts are also printed as hex, so the differing cp1251 bytes can be
        // read.
        EXPECT_EQ(actual, c.expected)
            << "expected " << Hex(c.expected) << "\nactual   " << Hex(actual);
    }
}
