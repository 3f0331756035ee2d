// The progress bar of the removal: by items over the whole removal, never going back when a
// folder's contents join the count, never past its end.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "uninstall/RemovalProgress.h"

TEST(ProgressCount, MovesByItemsAndNeverGoesBack) {
    // One move of the count, and the position the bar then shows.
    struct Move {
        size_t advance;  // items done
        size_t add;      // items that join the count (a folder's contents, once listed)
        int position;
    };
    struct Case {
        const char* name;
        size_t total;
        std::vector<Move> moves;
    } cases[] = {
        {"nothing done yet", 4, {{0, 0, 0}}},
        {"item by item", 4, {{1, 0, 250}, {1, 0, 500}, {2, 0, 1000}}},
        {"more done than counted stays at the end", 2, {{3, 0, 1000}}},
        {"a folder's contents join the count: the bar waits instead of going back",
         4,
         {{2, 0, 500}, {0, 6, 500}, {4, 0, 600}, {4, 0, 1000}}},
        {"contents listed before anything was done", 1, {{0, 9, 0}, {5, 0, 500}}},
        {"an empty removal", 0, {{0, 0, 0}, {1, 0, 0}}},
        // In 64 bits: items times the range would overflow 32 bits here.
        {"millions of items", 5000000, {{2500000, 0, 500}, {2499999, 0, 999}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressCount count(c.total);
        int step = 0;
        for (const Move& move : c.moves) {
            SCOPED_TRACE(++step);
            for (size_t i = 0; i < move.advance; ++i) count.Advance();
            count.Add(move.add);
            EXPECT_EQ(count.Position(), move.position);
        }
    }
}

TEST(ProgressCount, CountsEveryItemOfThePlan) {
    RemovalPlan plan;
    plan.Files.resize(3);
    plan.Links.resize(2);
    struct Case {
        const char* name;
        bool dataFolder, wholeFolder, entry;
        size_t items;
    } cases[] = {
        {"files, values and shortcuts", false, false, false, 3 + 4 + 2},
        {"and the uninstall entry", false, false, true, 3 + 4 + 2 + 1},
        {"and each whole folder as one", true, true, true, 3 + 4 + 2 + 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plan.DataFolder = c.dataFolder ? u"C:\\ProgramData\\Tolvane" : u"";
        plan.RemoveWholeFolder = c.wholeFolder;
        plan.RemoveEntry = c.entry;
        EXPECT_EQ(RemovalItems(plan, 4), c.items);
    }
}
