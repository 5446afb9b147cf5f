// The program's names from one run to the next: the symbols (EQU, SET,
// BIT, DS, DD) and the labels, each name stored upper case and found in
// any letter case.
#pragma once

#include "petrel/asm/assembler.h"
#include "petrel/sim/zeroed_pages.h"
#include "platform/name_index.h"

#include "text.h"

#include <algorithm>

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace petrel {

class SymbolTables {
public:
    // A label: its upper-case name in the table's text (LabelName), and
    // the label after it in its bucket.
    struct Label {
        std::uint32_t nameAt;
        std::uint32_t nameSize;
        std::int32_t value;
        std::uint32_t next;
    };

    void Clear();
    // Room for the labels of a source of this many bytes, so that a large
    // program's table is not copied while it fills.
    void ReserveForSource(std::uint64_t bytes);

    const SymbolNode *FindSymbol(std::string_view name) const { return find(symbols_, name); }
    const Label *FindLabel(std::string_view name) const;
    std::string_view LabelName(const Label &label) const { return {labelNames_.data() + label.nameAt, label.nameSize}; }
    void InsertSymbol(std::string_view name, std::int32_t value, std::int32_t type);
    std::size_t LabelCount() const { return labels_.size(); }
    // Buckets for this many labels, so that adding them moves none.
    void ExpectLabels(std::size_t count);
    // Inserts a new label; false when the name is a label or a symbol already.
    bool AddLabel(std::string_view name, std::int32_t value);
    // Pass 2 meets the labels in the order pass 1 added them: from the
    // first one again.
    void RewindLabels() { nextLabel_ = 0; }
    // Inserts the label or gives an existing one the value.
    void SetLabel(std::string_view name, std::int32_t value);

    // In ascending order of name, without regard to case: visit(name, value).
    template <typename Visit> void VisitSortedSymbols(Visit &&visit) const
    {
        sortNames(symbols_.nodes.size(), [this](std::size_t i) { return std::string_view(symbols_.nodes[i].name); });
        for (const Keyed &k : order_)
            visit(std::string_view(symbols_.nodes[k.number].name), symbols_.nodes[k.number].value);
    }
    template <typename Visit> void VisitSortedLabels(Visit &&visit) const
    {
        sortNames(labels_.size(), [this](std::size_t i) { return LabelName(labels_[i]); });
        for (const Keyed &k : order_)
            visit(LabelName(labels_[k.number]), labels_[k.number].value);
    }

private:
    // The nodes in the order they came (a node stays where it is), found
    // through a flat index of their names.
    struct Table {
        std::deque<SymbolNode> nodes;
        platform::NameIndex index;
    };
    // A name's place in the sorted order: its first eight characters as a
    // number, and the entry's number.
    struct Keyed {
        std::uint64_t prefix;
        std::uint32_t number;
    };
    // The upper-case name in key_, and its hash.
    std::uint64_t fold(std::string_view name) const;
    SymbolNode *find(const Table &table, std::uint64_t hash) const;
    const SymbolNode *find(const Table &table, std::string_view name) const { return find(table, fold(name)); }
    long findLabel(std::uint64_t hash) const;
    void appendLabel(std::uint64_t hash, std::int32_t value);
    // order_: entries 0 to count-1 by name(i), lower case.
    template <typename Name> void sortNames(std::size_t count, Name &&name) const;

    Table symbols_;
    // Labels are many: each is four numbers, its name in one text of all,
    // found through chains from buckets chosen by the name's hash; all in
    // large pages.
    static constexpr std::uint32_t kNoLabel = 0xFFFFFFFF;
    void placeLabel(std::uint32_t number, std::uint64_t hash);
    std::size_t bucketOf(std::uint64_t hash) const { return (hash ^ (hash >> 32)) & (labelBuckets_.size() - 1); }
    std::vector<Label, LargePageAllocator<Label>> labels_;
    std::basic_string<char, std::char_traits<char>, LargePageAllocator<char>> labelNames_;
    std::vector<std::uint32_t, LargePageAllocator<std::uint32_t>> labelBuckets_;
    std::size_t nextLabel_ = 0;
    mutable std::string key_;  // the upper-case name looked up
    mutable std::vector<Keyed, LargePageAllocator<Keyed>> order_;
};

template <typename Name> void SymbolTables::sortNames(std::size_t count, Name &&name) const
{
    // In the order of the lower-case names: the first eight characters, as
    // a number made once, decide nearly every comparison; the rest is
    // folded only for names that share them.
    order_.clear();
    order_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view text = name(i);
        std::uint64_t prefix = 0;
        for (std::size_t c = 0; c < 8; ++c)
            prefix = (prefix << 8) | (c < text.size() ? static_cast<unsigned char>(toLower(text[c])) : 0u);
        order_.push_back({prefix, static_cast<std::uint32_t>(i)});
    }
    std::sort(order_.begin(), order_.end(), [](const Keyed &a, const Keyed &b) { return a.prefix < b.prefix; });
    // Then each run of one prefix by the rest of its names.
    for (auto run = order_.begin(); run != order_.end();) {
        auto end = run + 1;
        while (end != order_.end() && end->prefix == run->prefix)
            ++end;
        if (end - run > 1) {
            std::sort(run, end, [&name](const Keyed &a, const Keyed &b) {
                const std::string_view x = name(a.number);
                const std::string_view y = name(b.number);
                for (std::size_t i = 8; i < x.size() && i < y.size(); ++i) {
                    const auto cx = static_cast<unsigned char>(toLower(x[i]));
                    const auto cy = static_cast<unsigned char>(toLower(y[i]));
                    if (cx != cy)
                        return cx < cy;
                }
                return x.size() < y.size();
            });
        }
        run = end;
    }
}

}  // namespace petrel
