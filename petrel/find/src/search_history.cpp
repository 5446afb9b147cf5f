/*
 * Converts the search history between its fixed slots and a list, skipping empty slots one way and
 * putting the current text first, without its duplicate, the other way.
 */
#include "petrel/find/search_history.h"

namespace petrel {

std::vector<std::string> HistoryFromKeys(const std::array<std::string, kHistorySize> &values)
{
    std::vector<std::string> list;
    for (const std::string &value : values)
        if (!value.empty())
            list.push_back(value);
    return list;
}

std::vector<std::string> HistoryToKeys(const std::string &current, const std::vector<std::string> &list)
{
    std::vector<std::string> keys = {current};
    // Stopping at kHistorySize - 1 leaves room for the current text.
    for (std::size_t i = 0; i < list.size() && i < kHistorySize - 1; ++i)
        if (list[i] != current)
            keys.push_back(list[i]);
    return keys;
}

}  // namespace petrel
