/*
 * Keeps the output lines in order with the length of the longest, which only grows until Clear
 * resets both together.
 */
#include "petrel/shell/output_list.h"

#include <algorithm>

namespace petrel {

void COutputList::Clear()
{
    lines_.clear();
    longest_ = 0;
}

void COutputList::AddLine(std::string_view line)
{
    lines_.emplace_back(line);
    longest_ = std::max(longest_, line.size());
}

const std::string &COutputList::GetLine(int index) const
{
    static const std::string none;
    return index >= 0 && index < GetCount() ? lines_[static_cast<std::size_t>(index)] : none;
}

}  // namespace petrel
