#pragma once
// The texts of the Find combo, newest first, at most ten.

#include <cstddef>
#include <string>
#include <vector>

namespace plover51 {

class FindHistory {
public:
    static constexpr std::size_t Capacity = 10;

    const std::vector<std::string> &texts() const { return texts_; }
    // Empties the history; then the texts are appended up to the capacity.
    void assign(std::vector<std::string> texts);
    // Puts the text at the top; a full history drops its oldest text first.
    // True when one was dropped.
    bool add(std::string text);
    // The text's position (exact match), or -1.
    int find(const std::string &text) const;
    void moveToTop(std::size_t position);

private:
    std::vector<std::string> texts_;
};

}  // namespace plover51
