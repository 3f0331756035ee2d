// The wizard's page flow: the four page sequences and the fixed transition tables that
// NextButton and BackButton follow, chosen by PageStep and the licence and shortcut flags.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

enum class Page : uint8_t { Welcome, License, Folder, Shortcuts, Ready, Progress, Finish };

struct PageFlags {
    bool License = false;    // Line::ShowLicense
    bool Shortcuts = false;  // Line::CreateShortcuts
};

// What one press of Next or Back does once PageStep has moved.
enum class Move : uint8_t {
    Nothing,
    LeaveWelcome,      // hide the welcome page, show To with the header band and author text
    Forward,           // hide From, show To (To == Ready also runs ShowReadyPage)
    Backward,          // hide From (the current page), show To
    ShowProgressPage,  // ready -> installing, then the installation runs
    ShowFinishPage,    // installing -> finish
    RunFinishActions,  // "Готово" was pressed
};
enum class BackChange : uint8_t { Keep, Enable, Disable };

struct Transition {
    Move Kind = Move::Nothing;
    Page From = Page::Welcome;
    Page To = Page::Welcome;
    BackChange Back = BackChange::Keep;
    bool RestoreNextCaption = false;  // NextButton reads "Далее ->" again
    bool DisableNext = false;         // the licence page waits for "Принимаю"
};

PageFlags FlagsFromHeader(std::string_view showLicense, std::string_view createShortcuts);

// Welcome ... Finish for the given flags.
std::span<const Page> PageSequence(PageFlags flags);
// The page showing at a PageStep, or Finish beyond the sequence.
Page PageAtStep(uint8_t pageStep, PageFlags flags);

// newStep is PageStep after NextClick added 1 (or BackClick subtracted 1); any value is valid.
Transition NextTransition(uint8_t newStep, PageFlags flags);
Transition BackTransition(uint8_t newStep, PageFlags flags);

// The header band texts a middle page gets on entry (cp1251), and NextButton's caption
// there (nullptr: unchanged).
struct PageHeader {
    const char* Title;
    const char* Subtitle;
    const char* NextCaption;
};
PageHeader HeaderOf(Page page);
