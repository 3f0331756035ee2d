// The transition tables against the four page sequences: every Next press moves from one page
// of the sequence to the next, every Back press one page back, and every other step does
// nothing.
#include <gtest/gtest.h>

#include "setup/wizard/PageFlow.h"

namespace {

// Maps a page to its label for failure messages by indexing with the enum's underlying value, so
// the array must list the pages in the enum's order, Welcome at 0 through Finish at 6.
const char* Name(Page page) {
    constexpr const char* kNames[] = {"Welcome", "License",  "Folder", "Shortcuts",
                                      "Ready",   "Progress", "Finish"};
    return kNames[static_cast<int>(page)];
}

// Same lookup for moves: seven labels in the order of Move's values, Nothing at 0.
const char* Name(Move move) {
    constexpr const char* kNames[] = {"Nothing",         "LeaveWelcome",     "Forward",
                                      "Backward",        "ShowProgressPage", "ShowFinishPage",
                                      "RunFinishActions"};
    return kNames[static_cast<int>(move)];
}

// One flag combination together with the page order the flow must produce for it; shared by the
// sequence, Next and Back tests.
struct FlagCase {
    const char* name;
    // The first value gates the license page and the second the shortcuts page, as the sequences
    // below show.
    PageFlags flags;
    std::vector<Page> sequence;
};

// All four flag combinations: Welcome, Folder, Ready, Progress and Finish are always present,
// License comes straight after Welcome and Shortcuts straight after Folder, giving five to seven
// pages.
const FlagCase kFlagCases[] = {
    {"L and G",
     {true, true},
     {Page::Welcome, Page::License, Page::Folder, Page::Shortcuts, Page::Ready, Page::Progress,
      Page::Finish}},
    {"G only",
     {false, true},
     {Page::Welcome, Page::Folder, Page::Shortcuts, Page::Ready, Page::Progress, Page::Finish}},
    {"L only",
     {true, false},
     {Page::Welcome, Page::License, Page::Folder, Page::Ready, Page::Progress, Page::Finish}},
    {"neither",
     {false, false},
     {Page::Welcome, Page::Folder, Page::Ready, Page::Progress, Page::Finish}},
};

// A step that does nothing must also leave every button alone: Back kept, Next neither renamed
// back nor disabled. The step number goes into each message because callers loop over up to 256
// steps without a trace per step.
void ExpectNothing(const Transition& t, int step) {
    EXPECT_EQ(t.Kind, Move::Nothing) << "step " << step << ": " << Name(t.Kind);
    EXPECT_EQ(t.Back, BackChange::Keep) << "step " << step;
    EXPECT_FALSE(t.RestoreNextCaption) << "step " << step;
    EXPECT_FALSE(t.DisableNext) << "step " << step;
}

}  // namespace

TEST(PageFlow, SequencesFollowTheFlags) {
    for (const auto& c : kFlagCases) {
        SCOPED_TRACE(c.name);
        auto sequence = PageSequence(c.flags);
        ASSERT_EQ(std::vector<Page>(sequence.begin(), sequence.end()), c.sequence);
        for (size_t i = 0; i < c.sequence.size(); ++i) {
            // PageAtStep must agree with the sequence at every index, so the two functions cannot
            // drift apart.
            EXPECT_EQ(PageAtStep(static_cast<uint8_t>(i), c.flags), c.sequence[i]) << i;
        }
    }
}

// Only the exact string "1" switches a flag on: a leading or trailing blank, a doubled digit, "0"
// or an empty value all leave it off, with no trimming.
TEST(PageFlow, FlagsAreOnOnlyForExactlyOne) {
    struct Case {
        const char* showLicense;
        const char* createShortcuts;
        bool license, shortcuts;
    } cases[] = {
        {"1", "1", true, true},     {"0", "1", false, true}, {"1 ", "", false, false},
        {" 1", "11", false, false}, {"", "1", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("licence '") + c.showLicense + "', shortcuts '" +
                     c.createShortcuts + "'");
        PageFlags flags = FlagsFromHeader(c.showLicense, c.createShortcuts);
        EXPECT_EQ(flags.License, c.license);
        EXPECT_EQ(flags.Shortcuts, c.shortcuts);
    }
}

TEST(PageFlow, NextWalksTheSequenceThenFinishes) {
    for (const auto& c : kFlagCases) {
        SCOPED_TRACE(c.name);
        const auto& seq = c.sequence;
        const int last = static_cast<int>(seq.size()) - 1;
        // Step 0 is the welcome page itself, which no Next press reaches, so presses start at step
        // 1; in the "neither" case steps 1 to 4 give LeaveWelcome to Folder, Forward to Ready,
        // ShowProgressPage and ShowFinishPage.
        for (int step = 1; step <= last; ++step) {
            SCOPED_TRACE("step " + std::to_string(step) + " to " + Name(seq[step]));
            Transition t = NextTransition(static_cast<uint8_t>(step), c.flags);
            // Step 1 is tested first, so leaving the welcome page is always LeaveWelcome, whatever
            // page follows it.
            Move expected = step == 1                     ? Move::LeaveWelcome
                            : seq[step] == Page::Progress ? Move::ShowProgressPage
                            : seq[step] == Page::Finish   ? Move::ShowFinishPage
                                                          : Move::Forward;
            EXPECT_EQ(t.Kind, expected)
                << "expected " << Name(expected) << ", got " << Name(t.Kind);
            // From and To are checked only for moves between two ordinary pages; for the progress
            // and finish moves they are left unchecked.
            if (expected == Move::LeaveWelcome || expected == Move::Forward) {
                EXPECT_EQ(t.From, seq[step - 1]) << Name(t.From);
                EXPECT_EQ(t.To, seq[step]) << Name(t.To);
            }
            // BackButton comes alive on the second page after the welcome page only.
            EXPECT_EQ(t.Back, step == 2 ? BackChange::Enable : BackChange::Keep);
            // The licence gate: entering the licence page from the welcome page disables Next.
            EXPECT_EQ(t.DisableNext, step == 1 && seq[1] == Page::License);
            EXPECT_FALSE(t.RestoreNextCaption);
        }
        // The press on the finish page is step last + 1, which is 5 in the "neither" case, and it
        // must run the finish actions.
        Transition done = NextTransition(static_cast<uint8_t>(last + 1), c.flags);
        EXPECT_EQ(done.Kind, Move::RunFinishActions) << Name(done.Kind);
        for (int step = last + 2; step <= 255; ++step) {
            ExpectNothing(NextTransition(static_cast<uint8_t>(step), c.flags), step);
        }
        // PageStep wraps from 255 to 0.
        ExpectNothing(NextTransition(0, c.flags), 0);
    }
}

TEST(PageFlow, BackReturnsUpToTheFirstPageAfterWelcome) {
    for (const auto& c : kFlagCases) {
        SCOPED_TRACE(c.name);
        const auto& seq = c.sequence;
        for (int step = 0; step <= 255; ++step) {
            Transition t = BackTransition(static_cast<uint8_t>(step), c.flags);
            // Back leaves page step + 1 for page step; only the pages before the installing
            // page can be left, and the welcome page is never returned to.
            bool possible = step >= 1 && step + 1 < static_cast<int>(seq.size()) &&
                            seq[step + 1] <= Page::Ready;
            // In the "L and G" case step 1 goes back from Folder to License and disables Back,
            // step 3 goes from Ready to Shortcuts and restores Next's caption, and step 4 would
            // leave Progress, so it does nothing; the comparison with Page::Ready relies on the
            // enum's order.
            if (!possible) {
                ExpectNothing(t, step);
                continue;
            }
            SCOPED_TRACE("back to step " + std::to_string(step) + " " + Name(seq[step]));
            EXPECT_EQ(t.Kind, Move::Backward) << Name(t.Kind);
            EXPECT_EQ(t.From, seq[step + 1]) << Name(t.From);
            EXPECT_EQ(t.To, seq[step]) << Name(t.To);
            // Landing on seq[1], the first page after welcome, disables Back because the welcome
            // page cannot be returned to.
            EXPECT_EQ(t.Back, step == 1 ? BackChange::Disable : BackChange::Keep);
            // Only leaving the ready page restores Next's caption, since that is the page whose
            // header renames it.
            EXPECT_EQ(t.RestoreNextCaption, seq[step + 1] == Page::Ready);
            // Returning to the licence page keeps Next as the accepted choice left it.
            EXPECT_FALSE(t.DisableNext);
        }
    }
}

TEST(PageFlow, ReadyPageRenamesNextButton) {
    // The ready page's Next caption holds the same bytes as the kInstallCaption row of the
    // fixed-text test; STREQ compares contents, whereas the folder page's null caption is checked
    // as a pointer with EQ.
    EXPECT_STREQ(HeaderOf(Page::Ready).NextCaption, "\xD3\xF1\xF2\xE0\xED\xEE\xE2\xE8\xF2\xFC");
    EXPECT_STREQ(HeaderOf(Page::Ready).Subtitle, "");
    EXPECT_EQ(HeaderOf(Page::Folder).NextCaption, nullptr);
}
