// The program-wide list of message lines: the assembler's progress and
// messages and the Find in Files results, in order of arrival. The output
// views show it; the idle work compares its count before and after a step to
// know whether they need a refresh.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace petrel {

class COutputList {
public:
    void Clear();
    void AddLine(std::string_view line);
    int GetCount() const { return static_cast<int>(lines_.size()); }
    // Empty outside the list.
    const std::string &GetLine(int index) const;
    // Characters of the longest line added since the last clear.
    std::size_t GetLongestLength() const { return longest_; }

private:
    std::vector<std::string> lines_;
    std::size_t longest_ = 0;
};

}  // namespace petrel
