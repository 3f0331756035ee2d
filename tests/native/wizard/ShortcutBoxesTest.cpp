/*
 * Tests LayoutShortcutBoxes, which reads a script's shortcut entries up to a given count and
 * decides, for the programs, start-menu, desktop and taskbar boxes, whether each shows, whether it
 * is ticked and where its top is, together with the group's visibility and the tops of the
 * extra-shortcuts label and the box panel. Scripts are built entry by entry with ScriptBuilder,
 * and each box's state is flattened into one string so that a failure shows all of it at once.
 */
#include <gtest/gtest.h>

#include "setup/wizard/ShortcutBoxes.h"
#include "tests/support/ScriptBuilder.h"

namespace {

// The place texts exactly as the script holds them; an entry whose Place line matches none of
// these shows no box.
const std::string kProgramsPlace(ShortcutPlaceText(ShortcutPlace::Programs));
const std::string kStartMenuPlace(ShortcutPlaceText(ShortcutPlace::StartMenu));
const std::string kDesktopPlace(ShortcutPlaceText(ShortcutPlace::Desktop));
const std::string kTaskbarPlace(ShortcutPlaceText(ShortcutPlace::Taskbar));

PackageScript Entries(std::initializer_list<std::string> places) {
    ScriptBuilder script;
    for (const std::string& place : places) {
        // Other lines of an entry name a place too: only its Place line may count.
        script.AddShortcut(place, kDesktopPlace, "App.exe", kTaskbarPlace);
    }
    return script.Script();
}

// Flattens the three values into one line such as "shown ticked top 8", so EXPECT_EQ reports every
// difference in a box together.
std::string Describe(const ShortcutBox& box) {
    return std::string(box.Visible ? "shown" : "hidden") + (box.Checked ? " ticked" : " clear") +
           " top " + std::to_string(box.Top);
}

}  // namespace

TEST(ShortcutBoxes, MovesFillTheSlotAbove) {
    struct Box {
        bool visible, checked;
        int top;
    };
    struct Case {
        const char* name;
        PackageScript script;
        // Number of entries read: a count below the entries present ignores the rest, one above
        // adds nothing, and a negative count reads none.
        int32_t count;
        Box programs, startMenu, desktop, taskbar;
        bool groupVisible;
        // With all four boxes shown their tops are 8, 32, 56 and 80 for programs, desktop, start
        // menu and taskbar; in these cases the group shows exactly where the programs box does,
        // with the label and panel at 92 and 108, and at 22 and 40 without it.
        int labelTop, panelTop;
    } cases[] = {
        {"all four: nothing moves",
         Entries({kProgramsPlace, kStartMenuPlace, kDesktopPlace, kTaskbarPlace}),
         4,
         {true, true, 8},
         {true, false, 56},
         {true, true, 32},
         {true, false, 80},
         true,
         92,
         108},
        {"only the desktop",
         Entries({kDesktopPlace}),
         1,
         {false, true, 8},
         {false, false, 56},
         {true, true, 8},
         {false, true, 56},
         false,
         22,
         40},
        {"none matching (case counts)",
         Entries({"\xEF\xF3\xF1\xEA", "Desktop"}),
         2,
         {false, true, 8},
         {false, true, 8},
         {false, true, 8},
         {false, true, 8},
         false,
         22,
         40},
        {"programs and taskbar",
         Entries({kTaskbarPlace, kProgramsPlace}),
         2,
         {true, true, 8},
         {false, true, 32},
         {false, true, 32},
         {true, true, 32},
         true,
         92,
         108},
        {"start menu alone",
         Entries({kStartMenuPlace}),
         1,
         {false, true, 8},
         {true, true, 8},
         {false, true, 8},
         {false, false, 80},
         false,
         22,
         40},
        {"count below the entries present",
         Entries({kDesktopPlace, kProgramsPlace}),
         1,
         {false, true, 8},
         {false, false, 56},
         {true, true, 8},
         {false, true, 56},
         false,
         22,
         40},
        {"count above the entries present",
         Entries({kProgramsPlace}),
         5,
         {true, true, 8},
         {false, true, 32},
         {false, true, 32},
         {false, true, 32},
         true,
         92,
         108},
        {"negative count",
         Entries({kProgramsPlace}),
         -3,
         {false, true, 8},
         {false, true, 8},
         {false, true, 8},
         {false, true, 8},
         false,
         22,
         40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShortcutBoxLayout layout = LayoutShortcutBoxes(c.script, c.count);
        const std::pair<const ShortcutBox*, Box> boxes[] = {{&layout.Programs, c.programs},
                                                            {&layout.StartMenu, c.startMenu},
                                                            {&layout.Desktop, c.desktop},
                                                            {&layout.Taskbar, c.taskbar}};
        const char* names[] = {"programs", "start menu", "desktop", "taskbar"};
        for (int i = 0; i < 4; ++i) {
            auto [actual, expected] = boxes[i];
            // The expected Box is rebuilt as a ShortcutBox in the order visible, ticked, top, so
            // both sides go through the same Describe.
            ShortcutBox want{expected.visible, expected.checked, expected.top};
            EXPECT_EQ(Describe(*actual), Describe(want)) << names[i];
        }
        EXPECT_EQ(layout.GroupVisible, c.groupVisible);
        EXPECT_EQ(layout.ExtraShortcutsLabelTop, c.labelTop);
        EXPECT_EQ(layout.BoxPanelTop, c.panelTop);
    }
}
