/*
 * Maps the licence and shortcut flags to one of four fixed page orders and to per-step transition
 * tables, so the form's Next and Back handlers only move PageStep and look up what to do. Column
 * gives the same index, 0 to 3, into the sequences and both tables. A table row is the PageStep
 * just reached, which is also the index of the page that becomes visible. Out-of-table steps give
 * a transition that does nothing.
 */
#include "setup/wizard/PageFlow.h"

#include <array>

#include "setup/wizard/WizardTexts.h"

namespace {

using enum Page;

// Each array is the Welcome-to-Finish order for one flag combination, and an index into it is a
// PageStep; with the licence only, for example, step 2 is Folder.
constexpr std::array kBoth{Welcome, License, Folder, Shortcuts, Ready, Progress, Finish};
constexpr std::array kShortcutsOnly{Welcome, Folder, Shortcuts, Ready, Progress, Finish};
constexpr std::array kLicenseOnly{Welcome, License, Folder, Ready, Progress, Finish};
constexpr std::array kNeither{Welcome, Folder, Ready, Progress, Finish};

// Columns of both tables: L and G, G only, L only, neither.
int Column(PageFlags flags) {
    // Example: licence on and shortcuts off give column 2, which selects kLicenseOnly and the
    // third entry of every table row.
    if (flags.License) return flags.Shortcuts ? 0 : 2;
    return flags.Shortcuts ? 1 : 3;
}

constexpr Transition kNothing{};
// Leaving Welcome leaves Back as it is, disabled since creation, because Welcome can't be returned
// to; it disables Next only when the first page is the licence, until it is accepted.
constexpr Transition Leave(Page to) {
    return {Move::LeaveWelcome, Welcome, to, BackChange::Keep, false, to == License};
}
constexpr Transition Forward(Page from, Page to, BackChange back = BackChange::Keep) {
    return {Move::Forward, from, to, back};
}
constexpr Transition Do(Move kind) {
    return {kind};
}

// Rows are the new PageStep, 0 to 7; every other value does nothing.
constexpr Transition kNextTable[8][4] = {
    {kNothing, kNothing, kNothing, kNothing},
    {Leave(License), Leave(Folder), Leave(License), Leave(Folder)},
    {Forward(License, Folder, BackChange::Enable), Forward(Folder, Shortcuts, BackChange::Enable),
     Forward(License, Folder, BackChange::Enable), Forward(Folder, Ready, BackChange::Enable)},
    {Forward(Folder, Shortcuts), Forward(Shortcuts, Ready), Forward(Folder, Ready),
     Do(Move::ShowProgressPage)},
    {Forward(Shortcuts, Ready), Do(Move::ShowProgressPage), Do(Move::ShowProgressPage),
     Do(Move::ShowFinishPage)},
    {Do(Move::ShowProgressPage), Do(Move::ShowFinishPage), Do(Move::ShowFinishPage),
     Do(Move::RunFinishActions)},
    {Do(Move::ShowFinishPage), Do(Move::RunFinishActions), Do(Move::RunFinishActions), kNothing},
    {Do(Move::RunFinishActions), kNothing, kNothing, kNothing},
};

// Takes to before from but stores them as From, To. restoreCaption is set whenever Ready is left,
// because Next there reads the install caption.
constexpr Transition Back(Page to, Page from, BackChange back, bool restoreCaption) {
    return {Move::Backward, from, to, back, restoreCaption};
}

// Rows are the new PageStep, 0 to 3.
constexpr Transition kBackTable[4][4] = {
    {kNothing, kNothing, kNothing, kNothing},
    {Back(License, Folder, BackChange::Disable, false),
     Back(Folder, Shortcuts, BackChange::Disable, false),
     Back(License, Folder, BackChange::Disable, false),
     Back(Folder, Ready, BackChange::Disable, true)},
    {Back(Folder, Shortcuts, BackChange::Keep, false),
     Back(Shortcuts, Ready, BackChange::Keep, true), Back(Folder, Ready, BackChange::Keep, true),
     kNothing},
    {Back(Shortcuts, Ready, BackChange::Keep, true), kNothing, kNothing, kNothing},
};

}  // namespace

PageFlags FlagsFromHeader(std::string_view showLicense, std::string_view createShortcuts) {
    return {showLicense == "1", createShortcuts == "1"};
}

std::span<const Page> PageSequence(PageFlags flags) {
    switch (Column(flags)) {
        case 0:
            return kBoth;
        case 1:
            return kShortcutsOnly;
        case 2:
            return kLicenseOnly;
        default:
            return kNeither;
    }
}

// Example: with neither flag the sequence has five pages, so step 4 and every higher step report
// Finish.
Page PageAtStep(uint8_t pageStep, PageFlags flags) {
    auto sequence = PageSequence(flags);
    return pageStep < sequence.size() ? sequence[pageStep] : Finish;
}

// Example: both flags and newStep 5 give column 0, row 5, which is ShowProgressPage, since step 5
// of kBoth is Progress.
Transition NextTransition(uint8_t newStep, PageFlags flags) {
    return newStep < std::size(kNextTable) ? kNextTable[newStep][Column(flags)] : kNothing;
}

// Only rows 1 to 3 hold moves: Back is disabled at step 1 and hidden from Progress on, so the
// deepest page Back leaves is Ready.
Transition BackTransition(uint8_t newStep, PageFlags flags) {
    return newStep < std::size(kBackTable) ? kBackTable[newStep][Column(flags)] : kNothing;
}

PageHeader HeaderOf(Page page) {
    switch (page) {
        case License:
            return {kLicenseTitle, kLicenseSubtitle, nullptr};
        case Folder:
            return {kFolderTitle, kFolderSubtitle, nullptr};
        case Shortcuts:
            return {kShortcutsTitle, kShortcutsSubtitle, nullptr};
        case Ready:
            return {kReadyTitle, "", kInstallCaption};
        case Progress:
            return {kProgressTitle, "", nullptr};
        default:
            return {"", "", nullptr};
    }
}
