// The compact line list against a plain vector of strings: every line reads back as it was
// put, whatever the lines' lengths, wherever the blocks end and however the list was changed.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "format/LineList.h"

namespace {

// The room a block is made with; lines are chosen to end on, cross and exceed it.
constexpr size_t kBlock = 64 * 1024;

// Line `index` of the given length: its bytes say which line it is, so a line read from a
// neighbour's place shows.
std::string MadeLine(size_t index, size_t length) {
    std::string line(length, static_cast<char>('a' + index % 26));
    if (length > 0) line.back() = static_cast<char>('0' + index % 10);
    return line;
}

// Many lengths from a fixed seed, most of them short as a script's lines are.
std::vector<size_t> Lengths(size_t count, uint32_t seed) {
    std::vector<size_t> lengths;
    for (size_t i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        lengths.push_back((seed >> 16) % 40);
    }
    return lengths;
}

struct Lists {
    LineList list;
    std::vector<std::string> model;

    void Push(size_t length) {
        model.push_back(MadeLine(model.size(), length));
        list.push_back(model.back());
    }
};

// Compares the whole list, through each way of reading it; stops at the first wrong line.
void ExpectSame(const LineList& list, const std::vector<std::string>& model) {
    ASSERT_EQ(list.size(), model.size());
    EXPECT_EQ(list.empty(), model.empty());
    size_t i = 0;
    for (std::string_view line : list) {
        ASSERT_EQ(line, model[i]) << "line " << i << " read in order";
        ASSERT_EQ(list[i], model[i]) << "line " << i;
        ASSERT_EQ(list.at(i), model[i]) << "line " << i << " through at()";
        ++i;
    }
    EXPECT_EQ(i, model.size());
}

TEST(LineList, EveryLineReadsBackAsPut) {
    struct Case {
        const char* name;
        std::vector<size_t> lengths;
    } cases[] = {
        {"none", {}},
        {"empty lines only", {0, 0, 0}},
        {"short lines", {1, 5, 0, 12}},
        {"a block filled exactly, then more", {kBlock - 10, 10, 1, 3}},
        {"a line that does not fit the room left", {kBlock - 10, 11, 4}},
        {"an empty line where a block is full", {kBlock, 0, 7}},
        {"a line longer than a block", {3, 2 * kBlock + 1, 5}},
        {"a long line first", {kBlock + 1, 0, 9}},
        {"many lines over many blocks", Lengths(20000, 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lists lists;
        for (size_t length : c.lengths) lists.Push(length);
        ExpectSame(lists.list, lists.model);
        // A copy holds the same lines, and takes more after them.
        LineList copy = lists.list;
        copy.push_back("after");
        lists.model.push_back("after");
        ExpectSame(copy, lists.model);
    }
}

TEST(LineList, ChangesLeaveTheOtherLinesAsTheyWere) {
    struct Case {
        const char* name;
        std::vector<size_t> lengths;
        size_t popped;             // lines taken off the end
        std::vector<size_t> more;  // then put on
        size_t replaced;           // then the line at this index gets another length
        size_t replacedLength;
    } cases[] = {
        {"the last line off and another on", {4, 5, 6}, 1, {7}, 0, 2},
        {"an empty last line off", {4, 0}, 1, {3, 3}, 1, 0},
        {"back into the room of a full block", {kBlock - 4, 4}, 1, {4, 2}, 2, 9},
        {"a whole block taken off", {kBlock, kBlock}, 1, {kBlock, 1}, 0, 1},
        {"every line off", {3, 0, kBlock + 2}, 3, {5, 6}, 1, 0},
        {"a line in the middle grows past a block", Lengths(5000, 3), 100, Lengths(50, 4), 2500,
         kBlock + 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lists lists;
        for (size_t length : c.lengths) lists.Push(length);
        for (size_t i = 0; i < c.popped; ++i) {
            lists.list.pop_back();
            lists.model.pop_back();
        }
        ExpectSame(lists.list, lists.model);
        for (size_t length : c.more) lists.Push(length);
        ExpectSame(lists.list, lists.model);
        lists.model[c.replaced] = MadeLine(c.replaced + 1, c.replacedLength);
        lists.list.Replace(c.replaced, lists.model[c.replaced]);
        ExpectSame(lists.list, lists.model);
    }
}

TEST(LineList, ListsAreEqualLineByLine) {
    struct Case {
        const char* name;
        LineList a, b;
        bool equal;
    } cases[] = {
        {"both empty", {}, {}, true},
        {"the same lines", {"ab", "", "c"}, {"ab", "", "c"}, true},
        {"the same bytes cut elsewhere", {"ab", "c"}, {"a", "bc"}, false},
        {"an empty line more", {"ab"}, {"ab", ""}, false},
        {"one byte other", {"ab", "c"}, {"ab", "d"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.b == c.a, c.equal);
    }
}

}  // namespace
