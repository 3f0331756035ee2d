#include "setup/wizard/Summary.h"

#include "format/ScriptLayout.h"
#include "setup/wizard/WizardTexts.h"

std::string BuildSummaryText(const SummaryChoices& choices) {
    constexpr const char* kIndent = "    ";
    std::string text = std::string(kFolderLabel) + "\r\n";
    text += kIndent + choices.Folder + "\r\n\r\n";
    if (!choices.ShortcutsOn) return text;

    // The group is listed whenever its box is ticked, even when no entry made it visible.
    if (choices.Programs.Checked) {
        text += std::string(kGroupLabel) + "\r\n";
        text += kIndent + choices.Group + "\r\n\r\n";
    }
    text += std::string(kSummaryShortcuts) + "\r\n";
    // Each box's caption is its place's name; the taskbar's line has no line break.
    const std::pair<const SummaryBox*, ShortcutPlace> lines[] = {
        {&choices.Programs, ShortcutPlace::Programs},
        {&choices.StartMenu, ShortcutPlace::StartMenu},
        {&choices.Desktop, ShortcutPlace::Desktop},
        {&choices.Taskbar, ShortcutPlace::Taskbar},
    };
    for (auto [box, place] : lines) {
        if (!box->Checked || !box->Visible) continue;
        text += kIndent;
        text += ShortcutPlaceText(place);
        if (place != ShortcutPlace::Taskbar) text += "\r\n";
    }
    return text;
}
