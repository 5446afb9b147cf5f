/*
 * Finds the byte of a predefined name by binary search among the names that share its first
 * letter. expand builds the sorted list, the constructor notes each letter's slice of it, and
 * lookup folds a name and searches that slice alone. The three tables are built together on the
 * first forProcessor call and shared from then on.
 */
#include "sfr_table.h"

#include "toolchain/common/sfr_names.h"

#include <algorithm>

namespace tovan51 {
namespace {

// The table's entries: every predefined name, and for each bit-addressable
// register the eight names <name>.0 to <name>.7, sorted.
std::vector<SfrEntry> expand(const std::vector<toolchain::SfrName> &names)
{
    std::vector<SfrEntry> entries;
    for (const toolchain::SfrName &n : names) {
        entries.push_back({n.name, n.value});
        if (n.kind == toolchain::SfrKind::BitRegister) {
            // Bits count up from the register's own value: 0x90 gives 0x93 for the name ending in
            // .3.
            for (int bit = 0; bit < 8; ++bit)
                entries.push_back({n.name + "." + char('0' + bit), static_cast<std::uint8_t>(n.value + bit)});
        }
    }
    // Both the letter slices and the binary search depend on this order.
    std::sort(entries.begin(), entries.end(), [](const SfrEntry &a, const SfrEntry &b) { return a.name < b.name; });
    return entries;
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

SfrTable::SfrTable(std::vector<SfrEntry> entries) : entries_(std::move(entries))
{
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // Each name must begin with a lower-case letter, since it becomes an index from 0 to 25.
        // Equal begin and end mark a letter not met yet; later names of that letter only move end.
        Range &range = byLetter_[static_cast<std::size_t>(entries_[i].name[0] - 'a')];
        if (range.begin == range.end)
            range.begin = static_cast<std::uint16_t>(i);
        range.end = static_cast<std::uint16_t>(i + 1);
    }
}

const SfrTable &SfrTable::forProcessor(int processorCode)
{
    static const SfrTable table8052Instance(expand(toolchain::predefinedSfrNames(1)));
    static const SfrTable table515Instance(expand(toolchain::predefinedSfrNames(2)));
    static const SfrTable table537Instance(expand(toolchain::predefinedSfrNames(3)));
    switch (processorCode) {
    case 2: return table515Instance;
    case 3: return table537Instance;
    default: return table8052Instance;
    }
}

std::optional<std::uint8_t> SfrTable::lookup(std::string_view name) const
{
    if (name.empty())
        return std::nullopt;
    char first = lowerAscii(name[0]);
    if (first < 'a' || first > 'z')
        return std::nullopt;
    std::array<char, 15> folded{};
    std::size_t length = std::min(name.size(), folded.size());
    std::transform(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(length), folded.begin(), lowerAscii);
    std::string_view key(folded.data(), length);
    const Range &range = byLetter_[static_cast<std::size_t>(first - 'a')];
    auto begin = entries_.begin() + range.begin;
    auto end = entries_.begin() + range.end;
    auto it = std::lower_bound(begin, end, key,
                               [](const SfrEntry &e, std::string_view k) { return std::string_view(e.name) < k; });
    // lower_bound yields the first name not below the key, which may be a different one; a letter
    // without names has an empty slice and fails here too.
    if (it != end && it->name == key)
        return it->value;
    return std::nullopt;
}

}  // namespace tovan51
