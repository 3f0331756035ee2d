// Lines of text kept compactly: a list of a hundred thousand lines costs their bytes and four
// bytes a line, not a string object each. The bytes sit in large blocks that are filled and
// never grown, so a growing list never copies what it holds and leaves at most one block's
// room unused. Lines are handed out as views, valid while the list is unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

class LineList {
public:
    // Iterates the lines in order, as views.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        const_iterator() = default;
        const_iterator(const LineList& list, size_t index) : list_(&list), index_(index) {}
        std::string_view operator*() const { return (*list_)[index_]; }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++index_;
            return before;
        }
        bool operator==(const const_iterator& other) const { return index_ == other.index_; }

    private:
        const LineList* list_ = nullptr;
        size_t index_ = 0;
    };
    using iterator = const_iterator;
    using value_type = std::string_view;

    LineList() = default;
    LineList(std::initializer_list<std::string_view> lines);

    // Room for that many lines in the index (their bytes take blocks as they come).
    void reserve(size_t lines) { ends_.reserve(lines); }
    // The list holds at most 4 GB of text; a script, under 2 GB, always fits.
    void push_back(std::string_view line);
    void pop_back();
    void clear();
    // Line `index` becomes text; every later line is copied once, so this is for small lists.
    void Replace(size_t index, std::string_view text);

    size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view operator[](size_t index) const;
    // As operator[], with the index checked as std::vector::at checks it.
    std::string_view at(size_t index) const;
    const_iterator begin() const { return {*this, 0}; }
    const_iterator end() const { return {*this, size()}; }

    bool operator==(const LineList& other) const;

private:
    std::vector<std::string> blocks_;  // each filled only up to the room it was made with
    std::vector<uint32_t> starts_;     // where each block's first byte stands in the text
    std::vector<uint32_t> ends_;       // where each line ends in the text of all lines
};
