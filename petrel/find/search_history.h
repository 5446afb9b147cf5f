// The histories of the search dialogs (Find what, Replace with, file
// filters, folders): keys 1 to 16 of a profile section, key 1 the text
// last used.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace petrel {

constexpr int kHistorySize = 16;

// The list from the values of keys 1 to 16: every non-empty one, in order.
std::vector<std::string> HistoryFromKeys(const std::array<std::string, kHistorySize> &values);

// The values to write to keys 1, 2, ...: the current text, then the list's
// first 15 items in order without those equal to the text. Keys after the
// last one keep what they hold.
std::vector<std::string> HistoryToKeys(const std::string &current, const std::vector<std::string> &list);

}  // namespace petrel
