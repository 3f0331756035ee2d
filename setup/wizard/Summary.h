// The ready page's summary of the user's choices (cp1251 text for SummaryMemo).
#pragma once

#include <string>

struct SummaryBox {
    bool Checked = false;
    bool Visible = false;
};

struct SummaryChoices {
    std::string Folder;        // FolderEdit
    bool ShortcutsOn = false;  // Line::CreateShortcuts
    std::string Group;         // GroupEdit
    SummaryBox Programs, StartMenu, Desktop, Taskbar;
};

std::string BuildSummaryText(const SummaryChoices& choices);
