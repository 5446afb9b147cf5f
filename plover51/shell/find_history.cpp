/*
 * Keeps the texts in one vector with the newest at the front, so position 0 is the top.
 */
#include "plover51/shell/find_history.h"

#include <algorithm>

namespace plover51 {

void FindHistory::assign(std::vector<std::string> texts)
{
    if (texts.size() > Capacity)
        texts.resize(Capacity);
    texts_ = std::move(texts);
}

bool FindHistory::add(std::string text)
{
    // Ten texts are cut to nine before the insertion. An equal text is not looked for here; find
    // and moveToTop serve that case.
    const bool dropped = texts_.size() >= Capacity;
    if (dropped)
        texts_.resize(Capacity - 1);
    texts_.insert(texts_.begin(), std::move(text));
    return dropped;
}

int FindHistory::find(const std::string &text) const
{
    auto it = std::find(texts_.begin(), texts_.end(), text);
    return it == texts_.end() ? -1 : static_cast<int>(it - texts_.begin());
}

void FindHistory::moveToTop(std::size_t position)
{
    // From a, b, c, position 2 gives c, a, b.
    if (position < texts_.size())
        std::rotate(texts_.begin(), texts_.begin() + static_cast<std::ptrdiff_t>(position),
                    texts_.begin() + static_cast<std::ptrdiff_t>(position) + 1);
}

}  // namespace plover51
