/*
 * Turns the script's shortcut entries into the shortcuts page's boxes: each entry's place shows
 * its box, then each hidden box hands its slot to the box below it.
 */
#include "setup/wizard/ShortcutBoxes.h"

#include <algorithm>

ShortcutBoxLayout LayoutShortcutBoxes(const PackageScript& script, int32_t entryCount) {
    ShortcutBoxLayout layout;
    // Any place not among the first three goes to the taskbar's box.
    auto box = [&layout](ShortcutPlace place) -> ShortcutBox& {
        switch (place) {
            case ShortcutPlace::Programs:
                return layout.Programs;
            case ShortcutPlace::StartMenu:
                return layout.StartMenu;
            case ShortcutPlace::Desktop:
                return layout.Desktop;
            case ShortcutPlace::Taskbar:
                break;
        }
        return layout.Taskbar;
    };
    const size_t entries =
        entryCount > 0 ? std::min(static_cast<size_t>(entryCount), script.ShortcutEntries()) : 0;
    for (size_t k = 0; k < entries; ++k) {
        // An entry naming no known place shows nothing, and several entries naming one place show
        // it once.
        if (const auto place = FindShortcutPlace(script.Entry(k, ShortcutLine::Place))) {
            box(*place).Visible = true;
        }
    }

    // Each move fills only the slot of the box just above, as that box stands at that moment.
    if (!layout.Programs.Visible) {
        layout.GroupVisible = false;
        layout.ExtraShortcutsLabelTop = 22;
        layout.BoxPanelTop = 40;
        // With only taskbar entries, Desktop takes 8, Start menu then takes Desktop's new 8, and
        // Taskbar takes 8 too, the top slot.
        layout.Desktop.Top = layout.Programs.Top;
    }
    if (!layout.Desktop.Visible) {
        layout.StartMenu.Top = layout.Desktop.Top;
        layout.StartMenu.Checked = true;
    }
    if (!layout.StartMenu.Visible) {
        layout.Taskbar.Top = layout.StartMenu.Top;
        layout.Taskbar.Checked = true;
    }
    return layout;
}
