/*
 * Stores labels and symbols under upper-case names and finds them by hash. A lookup first folds
 * the name into key_, and the comparing and appending steps read it from there, so no other name
 * may be folded in between. Even const lookups write key_, so two threads must not use one object
 * at once. Labels share one array and one text, chained through buckets, while symbols keep their
 * own nodes and index.
 */
#include "symbol_tables.h"

namespace petrel {

void SymbolTables::Clear()
{
    symbols_.nodes.clear();
    symbols_.index.clear();
    labels_.clear();
    labelNames_.clear();
    labelBuckets_.clear();
    nextLabel_ = 0;
}

void SymbolTables::ReserveForSource(std::uint64_t bytes)
{
    // A label and its statement take a line of a few dozen characters;
    // a program with more labels has the table grow.
    const std::uint64_t labels = std::min<std::uint64_t>(bytes / 24, std::uint64_t{1} << 24);
    // A source of 24,000 bytes reserves 1,000 labels and 6,000 characters of names.
    labels_.reserve(static_cast<std::size_t>(labels));
    labelNames_.reserve(static_cast<std::size_t>(labels * 6));
}

std::uint64_t SymbolTables::fold(std::string_view name) const
{
    // Upper case and hashed in one pass (the hash is hashName's).
    key_.resize(name.size());
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = toUpper(name[i]);
        key_[i] = c;
        // The cast keeps characters above 127 from sign-extending into the high bits. The result
        // has to equal hashName's, because ExpectLabels rehashes stored names with that function
        // and lookups then use this one.
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    }
    return hash;
}

SymbolNode *SymbolTables::find(const Table &table, std::uint64_t hash) const
{
    const long k = table.index.find(hash, [&](std::uint32_t i) { return table.nodes[i].name == key_; });
    return k < 0 ? nullptr : const_cast<SymbolNode *>(&table.nodes[static_cast<std::size_t>(k)]);
}

long SymbolTables::findLabel(std::uint64_t hash) const
{
    // bucketOf masks with the bucket count less one, which is meaningless for an empty table.
    if (labelBuckets_.empty())
        return -1;
    for (std::uint32_t i = labelBuckets_[bucketOf(hash)]; i != kNoLabel; i = labels_[i].next) {
        if (LabelName(labels_[i]) == key_)
            return i;
    }
    return -1;
}

void SymbolTables::placeLabel(std::uint32_t number, std::uint64_t hash)
{
    std::uint32_t &head = labelBuckets_[bucketOf(hash)];
    // The old head is linked behind the new label before it is replaced; the other order would
    // lose the chain.
    labels_[number].next = head;
    head = number;
}

void SymbolTables::ExpectLabels(std::size_t count)
{
    // The size stays a power of two, as bucketOf's mask requires: a count of 100 gives 128
    // buckets.
    std::size_t size = 64;
    while (size < count)
        size *= 2;
    if (size <= labelBuckets_.size())
        return;
    labelBuckets_.assign(size, kNoLabel);
    // Every chain is rebuilt, since a label's bucket depends on the table size.
    for (std::uint32_t i = 0; i < labels_.size(); ++i)
        placeLabel(i, platform::hashName(LabelName(labels_[i])));
}

const SymbolTables::Label *SymbolTables::FindLabel(std::string_view name) const
{
    const long k = findLabel(fold(name));
    return k < 0 ? nullptr : &labels_[static_cast<std::size_t>(k)];
}

void SymbolTables::appendLabel(std::uint64_t hash, std::int32_t value)
{
    // Grows before the label is added, so the rebuild does not place it and placeLabel below does
    // so once. With no buckets yet, the request for 0 gives 64.
    if (labels_.size() >= labelBuckets_.size())
        ExpectLabels(2 * labels_.size());
    const auto number = static_cast<std::uint32_t>(labels_.size());
    // The name's offset is the text's length before key_ is appended to it.
    labels_.push_back(
        {static_cast<std::uint32_t>(labelNames_.size()), static_cast<std::uint32_t>(key_.size()), value, kNoLabel});
    labelNames_ += key_;
    placeLabel(number, hash);
}

void SymbolTables::InsertSymbol(std::string_view name, std::int32_t value, std::int32_t type)
{
    const std::uint64_t hash = fold(name);
    if (SymbolNode *node = find(symbols_, hash)) {
        *node = SymbolNode{key_, value, type};
        return;
    }
    // Index and nodes must agree on the number, so the size is read before the push.
    symbols_.index.add(hash, symbols_.nodes.size());
    symbols_.nodes.push_back(SymbolNode{key_, value, type});
}

bool SymbolTables::AddLabel(std::string_view name, std::int32_t value)
{
    const std::uint64_t hash = fold(name);
    if (findLabel(hash) >= 0 || find(symbols_, hash) != nullptr)
        return false;
    appendLabel(hash, value);
    return true;
}

void SymbolTables::SetLabel(std::string_view name, std::int32_t value)
{
    // Nearly always the label after the last one set.
    if (nextLabel_ < labels_.size() && sameWord(LabelName(labels_[nextLabel_]), name)) {
        labels_[nextLabel_++].value = value;
        return;
    }
    const std::uint64_t hash = fold(name);
    if (const long k = findLabel(hash); k >= 0) {
        labels_[static_cast<std::size_t>(k)].value = value;
        // Continues from the label found, so one label out of order does not spoil the quick match
        // for those after it.
        nextLabel_ = static_cast<std::size_t>(k) + 1;
        return;
    }
    appendLabel(hash, value);
}

}  // namespace petrel
