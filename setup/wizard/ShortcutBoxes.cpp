#include "setup/wizard/ShortcutBoxes.h"

#include "setup/wizard/WizardTexts.h"

ShortcutBoxLayout LayoutShortcutBoxes(const std::vector<std::string>& shortcutLines,
                                      int32_t entryCount) {
    ShortcutBoxLayout layout;
    const std::pair<ShortcutBox*, const char*> boxes[] = {
        {&layout.Programs, kProgramsPlace},
        {&layout.StartMenu, kStartMenuPlace},
        {&layout.Desktop, kDesktopPlace},
        {&layout.Taskbar, kTaskbarPlace},
    };
    for (int64_t k = 0; k < entryCount && 6 * k < static_cast<int64_t>(shortcutLines.size()); ++k) {
        const std::string& place = shortcutLines[6 * k];
        for (auto [box, caption] : boxes) {
            if (place == caption) box->Visible = true;
        }
    }

    // Each move fills only the slot of the box just above, as that box stands at that moment.
    if (!layout.Programs.Visible) {
        layout.GroupVisible = false;
        layout.ExtraShortcutsLabelTop = 22;
        layout.BoxPanelTop = 40;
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
