#include "format/LineList.h"

#include <algorithm>

namespace {

// Large enough that a script's file list needs few blocks, small enough that the room left in
// the last one does not matter.
constexpr size_t kBlockSize = 64 * 1024;

}  // namespace

LineList::LineList(std::initializer_list<std::string_view> lines) {
    reserve(lines.size());
    for (std::string_view line : lines) push_back(line);
}

void LineList::push_back(std::string_view line) {
    const uint32_t end = (ends_.empty() ? 0 : ends_.back()) + static_cast<uint32_t>(line.size());
    if (!line.empty()) {
        // A line never spans two blocks; one longer than a block gets a block of its own.
        if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < line.size()) {
            starts_.push_back(end - static_cast<uint32_t>(line.size()));
            blocks_.emplace_back().reserve(std::max(kBlockSize, line.size()));
        }
        blocks_.back().append(line);
    }
    ends_.push_back(end);
}

void LineList::pop_back() {
    const std::string_view line = (*this)[size() - 1];
    ends_.pop_back();
    if (line.empty()) return;
    // The last nonempty line ends the last block; the next line takes its place.
    blocks_.back().resize(blocks_.back().size() - line.size());
    if (blocks_.back().empty()) {
        blocks_.pop_back();
        starts_.pop_back();
    }
}

void LineList::clear() {
    blocks_.clear();
    starts_.clear();
    ends_.clear();
}

void LineList::Replace(size_t index, std::string_view text) {
    at(index);  // an index beyond the list fails as at() fails
    LineList changed;
    changed.reserve(size());
    for (size_t i = 0; i < size(); ++i) changed.push_back(i == index ? text : (*this)[i]);
    *this = std::move(changed);
}

std::string_view LineList::operator[](size_t index) const {
    const uint32_t begin = index == 0 ? 0 : ends_[index - 1];
    const uint32_t end = ends_[index];
    if (begin == end) return {};
    // The block a nonempty line begins in holds all of it.
    const size_t block = static_cast<size_t>(
        std::upper_bound(starts_.begin(), starts_.end(), begin) - starts_.begin() - 1);
    return {blocks_[block].data() + (begin - starts_[block]), end - begin};
}

std::string_view LineList::at(size_t index) const {
    static_cast<void>(ends_.at(index));
    return (*this)[index];
}

bool LineList::operator==(const LineList& other) const {
    return size() == other.size() && std::equal(begin(), end(), other.begin());
}
