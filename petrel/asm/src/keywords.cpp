#include "keywords.h"

#include <unordered_map>

namespace petrel {
namespace {

template <std::size_t N, typename Name>
std::unordered_map<std::string_view, int> indexOf(const std::array<Name, N> &table,
                                                  std::string_view (*name)(const Name &))
{
    std::unordered_map<std::string_view, int> map;
    for (std::size_t i = 0; i < N; ++i)
        map.emplace(name(table[i]), static_cast<int>(i));
    return map;
}

int lookup(const std::unordered_map<std::string_view, int> &map, std::string_view word)
{
    auto it = map.find(word);
    return it == map.end() ? -1 : it->second;
}

}  // namespace

int FindMnemonic(std::string_view upperWord)
{
    static const auto map =
        indexOf<kMnemonicTable.size(), MnemonicRow>(kMnemonicTable, [](const MnemonicRow &row) { return row.name; });
    return lookup(map, upperWord);
}

int FindDirective(std::string_view upperWord)
{
    static const auto map = indexOf<kDirectiveTable.size(), std::string_view>(
        kDirectiveTable, [](const std::string_view &name) { return name; });
    return lookup(map, upperWord);
}

}  // namespace petrel
