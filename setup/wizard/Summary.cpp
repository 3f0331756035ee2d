#include "setup/wizard/Summary.h"

#include "setup/wizard/WizardTexts.h"

std::string BuildSummaryText(const SummaryChoices& choices) {
    constexpr const char* kIndent = "    ";
    std::string text = std::string(kSummaryFolder) + "\r\n";
    text += kIndent + choices.Folder + "\r\n\r\n";
    if (!choices.ShortcutsOn) return text;

    // The group is listed whenever its box is ticked, even when no entry made it visible.
    if (choices.Programs.Checked) {
        text += std::string(kSummaryGroup) + "\r\n";
        text += kIndent + choices.Group + "\r\n\r\n";
    }
    text += std::string(kSummaryShortcuts) + "\r\n";
    const std::pair<const SummaryBox*, const char*> lines[] = {
        {&choices.Programs, kProgramsPlace},
        {&choices.StartMenu, kStartMenuPlace},
        {&choices.Desktop, kDesktopPlace},
    };
    for (auto [box, caption] : lines) {
        if (box->Checked && box->Visible) text += kIndent + std::string(caption) + "\r\n";
    }
    if (choices.Taskbar.Checked && choices.Taskbar.Visible) {
        text += kIndent + std::string(kTaskbarPlace);
    }
    return text;
}
