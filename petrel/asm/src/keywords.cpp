/*
 * Finds the table row of a mnemonic or directive through an open-addressed hash index, one for
 * each table, built on the first search. Words are compared as packed numbers with their case as
 * given, so lower-case input is not found.
 */
#include "keywords.h"

#include <cstdint>

namespace petrel {
namespace {

// Every mnemonic and directive has at most eight characters: packed into
// a number, a word is found with one multiplication and a probe or two.
constexpr std::size_t kPacked = 8;
static_assert([] {
    for (const MnemonicRow &row : kMnemonicTable)
        if (row.name.size() > kPacked)
            return false;
    for (std::string_view name : kDirectiveTable)
        if (name.size() > kPacked)
            return false;
    return true;
}());

// Source lines hold no NUL, so no two words share a number.
std::uint64_t pack(std::string_view word)
{
    // The first character takes the lowest byte: "DB" gives 4244H.
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < word.size(); ++i)
        key |= static_cast<std::uint64_t>(static_cast<unsigned char>(word[i])) << (8 * i);
    return key;
}

class PackedIndex {
public:
    template <std::size_t N, typename Name>
    PackedIndex(const std::array<Name, N> &table, std::string_view (*name)(const Name &))
    {
        // At least half the slots stay empty, so a probe for an unknown word comes to an end.
        static_assert(N * 2 <= kSlots);
        for (std::size_t i = 0; i < N; ++i) {
            std::size_t at = slotOf(pack(name(table[i])));
            // Zero marks a free slot; no table word packs to zero. A taken slot sends the word on
            // to the next one.
            while (keys_[at] != 0)
                at = (at + 1) % kSlots;
            keys_[at] = pack(name(table[i]));
            rows_[at] = static_cast<int>(i);
        }
    }

    int find(std::string_view word) const
    {
        // An empty word would equal the free-slot mark, and a ninth character would be shifted out
        // of the key.
        if (word.empty() || word.size() > kPacked)
            return -1;
        const std::uint64_t key = pack(word);
        for (std::size_t at = slotOf(key);; at = (at + 1) % kSlots) {
            if (keys_[at] == key)
                return rows_[at];
            if (keys_[at] == 0)
                return -1;
        }
    }

private:
    static constexpr std::size_t kSlots = 128;
    // The shift leaves the top 7 bits, 0 to 127, so it must change together with kSlots.
    static std::size_t slotOf(std::uint64_t key) { return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 57); }

    std::array<std::uint64_t, kSlots> keys_{};
    std::array<int, kSlots> rows_{};
};

}  // namespace

int FindMnemonic(std::string_view upperWord)
{
    static const PackedIndex index(kMnemonicTable, +[](const MnemonicRow &row) { return row.name; });
    return index.find(upperWord);
}

int FindDirective(std::string_view upperWord)
{
    static const PackedIndex index(kDirectiveTable, +[](const std::string_view &name) { return name; });
    return index.find(upperWord);
}

}  // namespace petrel
