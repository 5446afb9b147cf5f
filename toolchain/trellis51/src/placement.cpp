/*
 * Gives each relocatable segment of the linked modules a base address by running a counter through
 * each memory space. The constructor lists the segments and groups them by name; each pass then
 * picks one type and relocation type, and the first segment it places pulls in the rest of its
 * name group. fitAt decides on an address without changing anything, and locate stores it and
 * moves the counter. The order of the passes matters, since they share the counters.
 */
#include "placement.h"

#include "texts.h"
#include "toolchain/omf51/omf51.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace trellis {

namespace {

// Indices into the modules and their segments; neither vector may be reordered while a Placer
// lives.
struct TableEntry {
    std::size_t module;
    std::size_t segment;
};

// One past the last address of each memory space (bit addresses for BIT:
// the bit-addressable bytes 0x20..0x2F).
constexpr std::array<std::int64_t, 5> SpaceEnd{0x10000, 0x10000, 0x80, 0x100, 0x80};
// Byte addresses in DATA, the end being one past the last byte.
constexpr std::int64_t BitAreaStart = 0x20;
constexpr std::int64_t BitAreaEnd = 0x30;

// The base a segment gets at counter, or nothing when it cannot be placed.
std::optional<std::int64_t> fitAt(const Segment &s, std::int64_t counter)
{
    // Signed 64-bit arithmetic keeps base plus size from wrapping and lets a counter below zero
    // fail the range test.
    std::int64_t base = counter;
    const std::int64_t size = s.size;
    // A segment kept inside a page or block starts on the next one when it
    // would cross the boundary.
    std::int64_t span = 0;
    if (s.relocationType == omf51::InPage)
        span = 0x100;
    else if (s.relocationType == omf51::InBlock)
        span = 0x800;
    // In a block, counter 0x7F0 with size 0x20 would end at 0x80F, so the base moves to 0x800. An
    // empty segment is left alone, as its last address would lie before its base.
    if (span && size > 0 && base / span != (base + size - 1) / span)
        base = (base / span + 1) * span;
    if (span && size > span)
        return std::nullopt;
    // The type indexes the table, so locate must rule out types past the five spaces first.
    std::int64_t low = 0, high = SpaceEnd[s.type()];
    if (s.type() == omf51::Data && s.relocationType == omf51::BitAddressable) {
        low = BitAreaStart;
        high = BitAreaEnd;
    }
    if (base < low || base + size > high)
        return std::nullopt;
    return base;
}

class Placer {
public:
    Placer(Modules &modules, const StartAddresses &starts, Errors &errors) : modules_(modules), errors_(errors)
    {
        for (std::size_t i = 0; i < counters_.size(); ++i)
            counters_[i] = starts[i];
        for (std::size_t m = 0; m < modules.size(); ++m) {
            if (!modules[m].linked)
                continue;
            for (std::size_t s = 0; s < modules[m].segments.size(); ++s) {
                // The number stored is that of the entry added on the next line, so the two pushes
                // must keep this order.
                byName_[omf51::foldCase(modules[m].segments[s].name)].push_back(table_.size());
                table_.push_back({m, s});
            }
        }
    }

    void pass(std::uint8_t type, std::uint8_t relocationType)
    {
        for (std::size_t i = 0; i < table_.size(); ++i) {
            Segment &s = segment(i);
            if (s.located || s.type() != type || s.relocationType != relocationType)
                continue;
            if (!locate(i, std::nullopt))
                continue;
            const std::uint32_t groupBase = s.base;
            s.groupBase = groupBase;
            // Members of the group are placed whatever their own type or relocation type, each at
            // the counter of its own space. They may therefore be placed before the pass for their
            // type comes.
            for (std::size_t other : byName_[omf51::foldCase(s.name)])
                if (other != i && !segment(other).located)
                    locate(other, groupBase, i);
        }
    }

    void setCounter(std::uint8_t type, std::int64_t value) { counters_[type] = value; }
    std::int64_t counter(std::uint8_t type) const { return counters_[type]; }

    PlacementCount count() const
    {
        PlacementCount c;
        c.total = int(table_.size());
        for (std::size_t i = 0; i < table_.size(); ++i)
            c.located += modules_[table_[i].module].segments[table_[i].segment].located;
        return c;
    }

private:
    Segment &segment(std::size_t i) { return modules_[table_[i].module].segments[table_[i].segment]; }

    // Locates table entry i; a member of a group gets the group's base and
    // names the module of the group's first segment in its error text.
    bool locate(std::size_t i, std::optional<std::uint32_t> groupBase, std::size_t first = SIZE_MAX)
    {
        Segment &s = segment(i);
        // The passes ask only for the five known types, so a wrong type gets here as a member of a
        // name group. It is marked located so that it counts as placed and is not tried again.
        if (s.type() >= counters_.size()) {
            s.base = 0;
            s.located = true;
            const std::size_t named = first == SIZE_MAX ? i : first;
            errors_.push_back(text::incorrectSegmentType(modules_[table_[named].module].name, s.name));
            if (groupBase)
                s.groupBase = *groupBase;
            return true;
        }
        std::int64_t &counter = counters_[s.type()];
        auto base = fitAt(s, counter);
        if (!base)
            return false;
        s.base = std::uint32_t(*base);
        // Moves only on success. Bytes skipped to reach a page or block boundary are not offered
        // to later segments.
        counter = *base + s.size;
        s.located = true;
        if (groupBase)
            s.groupBase = *groupBase;
        return true;
    }

    Modules &modules_;
    Errors &errors_;
    std::array<std::int64_t, 5> counters_{};
    std::vector<TableEntry> table_;
    std::unordered_map<std::string, std::vector<std::size_t>> byName_;
};

}  // namespace

PlacementCount placeSegments(Modules &modules, const StartAddresses &starts, Errors &errors)
{
    Placer placer(modules, starts, errors);
    placer.pass(omf51::Code, omf51::InBlock);
    placer.pass(omf51::Code, omf51::InPage);
    placer.pass(omf51::Code, omf51::Unit);
    placer.pass(omf51::Xdata, omf51::Unit);
    // Must precede the bit pass and the plain DATA pass. If it leaves the DATA counter at 0x22,
    // the bit counter becomes 0x22 * 8 - 256 = 16, the first bit after bytes 0x20 and 0x21. This
    // replaces the BIT start address given by the caller.
    placer.pass(omf51::Data, omf51::BitAddressable);
    // Bit segments follow the bit-addressable bytes: bit 0 is byte 0x20.
    placer.setCounter(omf51::Bit, placer.counter(omf51::Data) * 8 - 256);
    placer.pass(omf51::Bit, omf51::Unit);
    placer.pass(omf51::Data, omf51::Unit);
    placer.pass(omf51::Idata, omf51::Unit);
    PlacementCount count = placer.count();
    if (count.located < count.total)
        errors.push_back(text::segmentsLocated(count.located, count.total));
    return count;
}

}  // namespace trellis
