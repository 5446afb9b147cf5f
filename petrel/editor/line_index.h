#pragma once
// Where each line of a text begins. Typing moves the starts of every later
// line; the index keeps that move pending while edits stay on one line, so a
// key stroke costs no more than moving the text itself.

#include <cstddef>
#include <string_view>
#include <vector>

namespace petrel {

class LineIndex {
public:
    LineIndex() : starts_{0} {}

    int count() const { return static_cast<int>(starts_.size()); }
    std::size_t start(int line) const
    {
        return starts_[line] + (static_cast<std::size_t>(line) >= shiftFrom_ ? shift_ : 0);
    }
    // The line that holds an offset.
    int lineOf(std::size_t offset) const;

    // The lines after `line` move by delta.
    void shiftAfter(int line, std::ptrdiff_t delta);
    // New lines begin after `line`, at the given starts (after the move).
    void insertAfter(int line, const std::vector<std::size_t> &starts, std::ptrdiff_t delta);
    // The lines after `line` that began up to `upTo` are gone; the rest move.
    void eraseAfter(int line, std::size_t upTo, std::ptrdiff_t delta);
    // Every line of the text anew.
    void rebuild(std::string_view text);

private:
    void settle();

    std::vector<std::size_t> starts_;
    // starts_[i] for i >= shiftFrom_ still lack the pending shift_.
    std::size_t shiftFrom_ = 0;
    std::ptrdiff_t shift_ = 0;
};

}  // namespace petrel
