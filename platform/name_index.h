#pragma once
// An index of names for a table whose entries are kept elsewhere, numbered
// 0, 1, 2, ...: one flat array of slots probed in turn, each holding an
// entry's number and its name's hash, so that a lookup hashes the name once
// and compares it only with entries of the same hash. The assemblers' symbol
// tables hold tens of thousands of names: a node and a heap block for each
// would cost more than the assembly itself.
//
//   NameIndex index;
//   index.add(hashName(name), entries.size()); entries.push_back(...);
//   long i = index.find(hashName(name), [&](std::uint32_t k) { return entries[k].name == name; });

#include "platform/large_blocks.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

// FNV-1a over the name's bytes.
inline std::uint64_t hashName(std::string_view name)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    return hash;
}

class NameIndex {
public:
    // The number of an entry whose name has the hash and for which
    // equal(number) holds; -1 when there is none.
    template <typename Equal> long find(std::uint64_t hash, Equal &&equal) const
    {
        if (slots_.empty())
            return -1;
        const std::uint32_t key = keyOf(hash);
        for (std::size_t at = key & mask_;; at = (at + 1) & mask_) {
            const std::uint64_t slot = slots_[at];
            if (slot == 0)
                return -1;
            if (static_cast<std::uint32_t>(slot >> 32) == key) {
                const auto number = static_cast<std::uint32_t>(slot) - 1;
                if (equal(number))
                    return static_cast<long>(number);
            }
        }
    }

    // Adds entry `number` under the hash; the caller has made sure that its
    // name is not in the index yet.
    void add(std::uint64_t hash, std::size_t number)
    {
        if ((count_ + 1) * 4 > slots_.size() * 3)
            grow(slots_.empty() ? 64 : slots_.size() * 2);
        place((static_cast<std::uint64_t>(keyOf(hash)) << 32) | (static_cast<std::uint32_t>(number) + 1));
        ++count_;
    }

    // Slots for this many entries, so that adding them moves none.
    void reserve(std::size_t entries)
    {
        std::size_t size = 64;
        while (size * 3 < entries * 4)
            size *= 2;
        if (size > slots_.size())
            grow(size);
    }

    void clear()
    {
        slots_.clear();
        mask_ = 0;
        count_ = 0;
    }
    std::size_t size() const { return count_; }

private:
    // The hash folded to 32 bits: it chooses the slot and, kept beside the
    // number, spares most comparisons and lets the index grow without names.
    static std::uint32_t keyOf(std::uint64_t hash) { return static_cast<std::uint32_t>(hash ^ (hash >> 32)); }

    // A slot: the key above the number plus one, never 0.
    void place(std::uint64_t slot)
    {
        std::size_t at = static_cast<std::uint32_t>(slot >> 32) & mask_;
        while (slots_[at] != 0)
            at = (at + 1) & mask_;
        slots_[at] = slot;
    }

    void grow(std::size_t size)
    {
        std::vector<std::uint64_t, LargeBlockAllocator<std::uint64_t>> old;
        old.swap(slots_);
        slots_.assign(size, 0);
        mask_ = slots_.size() - 1;
        for (const std::uint64_t slot : old) {
            if (slot != 0)
                place(slot);
        }
    }

    std::vector<std::uint64_t, LargeBlockAllocator<std::uint64_t>> slots_;
    std::size_t mask_ = 0;
    std::size_t count_ = 0;
};

}  // namespace platform
