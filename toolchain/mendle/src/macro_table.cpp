/*
 * Keeps macro definitions by name and answers lookups from an open-addressed array of pointers to
 * the records in the map, whose elements keep their address when it rehashes. A definition enters
 * through finish() and leaves through remove(); both must keep the map, the slot counts and the
 * array in step, and both raise the generation, which makes the answers cached by plainText()
 * stale.
 */
#include "macro_table.h"

namespace mendle_core {

int MacroRecord::parameterIndex(std::string_view name) const
{
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i] == name)
            return static_cast<int>(i);
    return -1;
}

MacroTable::Finish MacroTable::finish(MacroRecord record)
{
    if (record.body.empty())
        record.nodes.append(record.body, record.nodes.leaf("1"));
    const TokenNode &first = record.nodes[record.body.first];
    // A macro A with the body "A" is dropped here; a body such as "A B" passes and is left to the
    // cycle check at expansion.
    if (record.body.first == record.body.last && first.kind == TokenNode::Kind::Leaf && first.name == record.name)
        return Finish::SelfReference;
    std::string key = record.name;
    auto found = records_.find(key);
    if (found == records_.end()) {
        // The body's names point into the source, which an include drops.
        record.nodes.ownTexts();
        // Indexed like the nodes, those inside call arguments included, so that a copy of the body
        // can look up a parameter by node index.
        record.parameterOf.assign(record.nodes.size(), -1);
        for (NodeIndex i = 0; i < record.nodes.size(); ++i)
            if (record.nodes[i].kind != TokenNode::Kind::Group)
                record.parameterOf[i] = record.parameterIndex(record.nodes[i].name);
        for (NodeIndex i = record.body.first; i != kNoNode; i = record.nodes[i].next)
            ++record.bodyNodes;
        record.bodyText = render(record.nodes, record.body);
        // slot() reads the first and last character, so an empty name is not counted, and find()
        // skips the count for it.
        if (!key.empty())
            ++slots_[slot(key)];
        auto stored = records_.emplace(std::move(key), std::move(record)).first;
        index(&stored->second);
        ++generation_;
        return Finish::Stored;
    }
    if (found->second.redefinitionReported)
        return Finish::RedefinedAgain;
    found->second.redefinitionReported = true;
    return Finish::Redefined;
}

std::size_t MacroTable::entryOf(std::string_view name, std::size_t hash) const
{
    // The size is 64 doubled some number of times, so the mask replaces a division. The array must
    // not be empty, and being at most half full it has a free entry to end the probe.
    const std::size_t mask = entries_.size() - 1;
    std::size_t at = hash & mask;
    while (entries_[at].record != nullptr && (entries_[at].hash != hash || !sameText(entries_[at].record->name, name)))
        at = (at + 1) & mask;
    return at;
}

void MacroTable::index(const MacroRecord *record)
{
    // With 32 of 64 entries in use, the next record makes 66 > 64 and the array grows to 128
    // first.
    if ((indexed_ + 1) * 2 > entries_.size()) {
        std::vector<Entry> old = std::move(entries_);
        entries_.assign(old.empty() ? 64 : old.size() * 2, Entry{});
        for (const Entry &entry : old)
            if (entry.record != nullptr)
                entries_[entryOf(entry.record->name, entry.hash)] = entry;
    }
    const std::size_t hash = Hash{}(record->name);
    entries_[entryOf(record->name, hash)] = Entry{hash, record};
    ++indexed_;
}

// Empties an entry and moves up the ones after it that would no longer be
// found past the gap.
void MacroTable::unindex(std::size_t at)
{
    const std::size_t mask = entries_.size() - 1;
    entries_[at] = Entry{};
    --indexed_;
    for (std::size_t next = (at + 1) & mask; entries_[next].record != nullptr; next = (next + 1) & mask) {
        const std::size_t home = entries_[next].hash & mask;
        // An entry stays if its home lies after the gap and up to its own place, counted around
        // the end. With 64 entries, a gap at 62 and an entry at 0, home 63 stays and home 62
        // moves.
        const bool stays = at <= next ? (home > at && home <= next) : (home > at || home <= next);
        if (stays)
            continue;
        entries_[at] = entries_[next];
        entries_[next] = Entry{};
        at = next;
    }
}

const MacroRecord *MacroTable::findIndexed(std::string_view name) const
{
    return entries_[entryOf(name, Hash{}(name))].record;
}

const std::string *MacroTable::plainText(const MacroRecord &record) const
{
    if (record.parameterCount() != 0)
        return nullptr;
    if (record.plainAt != generation_) {
        record.plainAt = generation_;
        record.plain = true;
        for (NodeIndex i = record.body.first; i != kNoNode && record.plain; i = record.nodes[i].next)
            record.plain = record.nodes[i].kind == TokenNode::Kind::Leaf && find(record.nodes[i].name) == nullptr;
    }
    return record.plain ? &record.bodyText : nullptr;
}

void MacroTable::remove(std::string_view name)
{
    auto found = records_.find(name);
    if (found != records_.end()) {
        if (!name.empty())
            --slots_[slot(name)];
        // Must come before the erase, since the probe compares names through pointers to the
        // records.
        unindex(entryOf(name, Hash{}(name)));
        records_.erase(found);
        ++generation_;
    }
}

}  // namespace mendle_core
