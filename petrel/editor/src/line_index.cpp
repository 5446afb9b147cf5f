/*
 * Keeps the offset at which each line starts, for text whose lines end in CR, and finds the line
 * of an offset. Edits move the later starts by a common amount, which shiftAfter merely adds up,
 * so repeated typing in one line needs no walk over the rest. The settle method writes that amount
 * into the starts.
 */
#include "petrel/editor/line_index.h"

#include <cstring>

namespace petrel {

int LineIndex::lineOf(std::size_t offset) const
{
    // The last line that begins at or before the offset.
    int low = 0;
    int high = count();
    while (high - low > 1) {
        const int middle = low + (high - low) / 2;
        if (start(middle) <= offset)
            low = middle;
        else
            high = middle;
    }
    return low;
}

void LineIndex::settle()
{
    if (shift_ != 0) {
        for (std::size_t i = shiftFrom_; i < starts_.size(); ++i)
            starts_[i] += shift_;
    }
    shift_ = 0;
}

void LineIndex::shiftAfter(int line, std::ptrdiff_t delta)
{
    const auto first = static_cast<std::size_t>(line) + 1;
    // Only one pending shift can be held, so an edit on another line first writes out the old one.
    if (shift_ != 0 && shiftFrom_ != first)
        settle();
    shiftFrom_ = first;
    shift_ += delta;
}

void LineIndex::insertAfter(int line, const std::vector<std::size_t> &starts, std::ptrdiff_t delta)
{
    shiftAfter(line, delta);
    // The old starts must be moved before the new ones go in, because the new ones already hold
    // their final offsets.
    settle();
    starts_.insert(starts_.begin() + line + 1, starts.begin(), starts.end());
}

void LineIndex::eraseAfter(int line, std::size_t upTo, std::ptrdiff_t delta)
{
    // The loop below compares stored starts with upTo, so a pending shift must be in them first.
    settle();
    auto first = starts_.begin() + line + 1;
    auto last = first;
    while (last != starts_.end() && *last <= upTo)
        ++last;
    for (auto rest = starts_.erase(first, last); rest != starts_.end(); ++rest)
        *rest += delta;
}

void LineIndex::rebuild(std::string_view text)
{
    starts_.assign(1, 0);
    shift_ = 0;
    const char *begin = text.data();
    const char *end = begin + text.size();
    for (const char *p = begin; (p = static_cast<const char *>(std::memchr(p, '\r', end - p))) != nullptr; ++p)
        starts_.push_back(p + 1 - begin);
}

}  // namespace petrel
