/*
 * Checks how segments get their addresses, from tables of small modules, start addresses and
 * expected results. module builds the input, placeSegments writes the bases into it and adds to
 * the errors, and bases turns the outcome into short strings that compare as one list. The tests
 * cover the order and grouping of segments, page and block borders, and the limits of the address
 * spaces.
 */
#include "placement.h"

#include "toolchain/omf51/omf51.h"

#include <gtest/gtest.h>

using namespace trellis;

namespace {

// One segment of a table row, in the order the rows give it: type, relocation, size, name.
struct S {
    std::uint8_t type;
    std::uint8_t relocation;
    std::uint32_t size;
    std::string name;
};

// Ids run from 1 in row order. The module name differs from its path so that an expected error
// shows which of the two the message uses.
Module module(std::string path, std::vector<S> segments, bool linked = true)
{
    Module m;
    m.path = path;
    m.name = "name:" + path;
    m.linked = linked;
    std::uint8_t id = 1;
    for (auto &s : segments) {
        Segment seg;
        seg.id = id++;
        seg.info = s.type;
        seg.relocationType = s.relocation;
        seg.size = s.size;
        seg.name = s.name;
        m.segments.push_back(seg);
    }
    return m;
}

// Bases as "name@base", or "name:-" for a segment not located.
std::vector<std::string> bases(const Modules &modules)
{
    std::vector<std::string> out;
    for (const auto &m : modules)
        for (const auto &s : m.segments) {
            // An address of 32 bits needs at most eight hex digits and the closing zero, so 16
            // characters are enough.
            char text[16];
            std::snprintf(text, sizeof text, "%X", unsigned(s.base));
            out.push_back(s.name + (s.located ? std::string("@") + text : std::string(":-")));
        }
    return out;
}

// Short names for the segment and relocation types keep a whole module on one row of the tables
// below.
constexpr std::uint8_t C = omf51::Code, X = omf51::Xdata, D = omf51::Data, I = omf51::Idata, B = omf51::Bit;
constexpr std::uint8_t U = omf51::Unit, BA = omf51::BitAddressable, IP = omf51::InPage, IB = omf51::InBlock,
                       AB = omf51::Absolute;

}  // namespace

TEST(Placement, PassesAndGroups)
{
    struct Case {
        const char *what;
        Modules modules;
        StartAddresses starts;
        std::vector<std::string> expected;
        std::vector<std::string> errors;
    };
    const StartAddresses defaults = DefaultStartAddresses;
    // Code starts at 0x100 and xdata at 0x7000 here, which shows that the first base comes from
    // the start addresses.
    const StartAddresses map{0x100, 0x7000, 0x20, 0x80, 0};
    // In the second case common joins COMMON at 0 + 4 before OTHER gets 6, though OTHER comes
    // earlier in the table. In the third the block segment goes first, the page segment follows at
    // 3 and the unit one at 3 + 2 = 5. Bit addresses count from byte 0x20, so the two FLAGS bytes
    // put the first bit at 2 * 8 = 0x10. An absolute segment counts in the total without being
    // located, hence 1 of 2; a module that is not linked is left out of the count.
    const Case cases[] = {
        {"code units of two modules follow each other",
         {module("a", {{C, U, 0x10, "A"}}), module("b", {{C, U, 0x20, "B"}})},
         map,
         {"A@100", "B@110"},
         {}},
        {"same name in any case groups across the table",
         {module("a", {{C, U, 4, "COMMON"}, {C, U, 8, "OTHER"}}), module("b", {{C, U, 2, "common"}})},
         defaults,
         {"COMMON@0", "OTHER@6", "common@4"},
         {}},
        {"block and page segments first",
         {module("a", {{C, U, 1, "U"}, {C, IP, 2, "P"}, {C, IB, 3, "BL"}})},
         defaults,
         {"U@5", "P@3", "BL@0"},
         {}},
        {"bit segments after the bit-addressable bytes",
         {module("a",
                 {{D, BA, 2, "FLAGS"}, {B, U, 5, "BITS"}, {D, U, 3, "VARS"}, {I, U, 4, "STACK"}, {X, U, 9, "BUF"}})},
         defaults,
         {"FLAGS@20", "BITS@10", "VARS@22", "STACK@80", "BUF@0"},
         {}},
        {"unlinked modules are not placed",
         {module("a", {{C, U, 1, "A"}}), module("lib", {{C, U, 1, "L"}}, false)},
         defaults,
         {"A@0", "L:-"},
         {}},
        {"an absolute segment is never located",
         {module("a", {{C, U, 1, "A"}, {C, AB, 1, "FIXED"}})},
         defaults,
         {"A@0", "FIXED:-"},
         {"1 of 2 segments located"}},
        {"a wrong segment type grouped with a good one",
         {module("a", {{C, U, 1, "SAME"}}), module("b", {{6, U, 1, "same"}})},
         defaults,
         {"SAME@0", "same@0"},
         {"Incorrect segment type in module \"name:a\" segment \"same\""}},
    };
    for (const auto &c : cases) {
        // The table is const and placeSegments changes the modules in place, so it works on a
        // copy.
        Modules modules = c.modules;
        Errors errors;
        placeSegments(modules, c.starts, errors);
        EXPECT_EQ(bases(modules), c.expected) << c.what;
        EXPECT_EQ(errors, c.errors) << c.what;
    }
}

// The names differ only in case, so both segments form one group. The second lies at 0x100 + 4,
// but its groupBase stays the start of the whole group, not its own base.
TEST(Placement, GroupMembersTakeTheGroupBase)
{
    Modules modules{module("a", {{C, U, 4, "G"}}), module("b", {{C, U, 4, "g"}})};
    Errors errors;
    placeSegments(modules, {0x100, 0, 0x20, 0x80, 0}, errors);
    EXPECT_EQ(modules[1].segments[0].base, 0x104u);
    EXPECT_EQ(modules[0].segments[0].groupBase, 0x100u);
    EXPECT_EQ(modules[1].segments[0].groupBase, 0x100u);
}

TEST(Placement, PagesAndBlocksAreNotCrossed)
{
    // Placed one after the other, these once straddled 0x100 and 0x800.
    struct Case {
        const char *what;
        Modules modules;
        std::uint32_t codeStart;
        std::vector<std::string> expected;
    };
    // A page is 0x100 bytes and a block 0x800. From 0xF0, 0x20 bytes would reach 0x10F and so move
    // to 0x100, while 0x10 bytes end at 0xFF and stay. Code that follows a moved segment continues
    // from its new end, 0x100 + 0x20 = 0x120.
    const Case cases[] = {
        {"page segment moves to the next page", {module("a", {{C, IP, 0x20, "P"}})}, 0xF0, {"P@100"}},
        {"page segment that fits stays", {module("a", {{C, IP, 0x10, "P"}})}, 0xF0, {"P@F0"}},
        {"block segment moves to the next block", {module("a", {{C, IB, 0x100, "BL"}})}, 0x7F0, {"BL@800"}},
        {"code after a moved segment", {module("a", {{C, IP, 0x20, "P"}, {C, U, 1, "U"}})}, 0xF0, {"P@100", "U@120"}},
    };
    for (const auto &c : cases) {
        Modules modules = c.modules;
        Errors errors;
        placeSegments(modules, {c.codeStart, 0, 0x20, 0x80, 0}, errors);
        EXPECT_EQ(bases(modules), c.expected) << c.what;
        EXPECT_TRUE(errors.empty()) << c.what;
    }
}

TEST(Placement, SegmentsThatLeaveTheirSpaceAreNotLocated)
{
    struct Case {
        const char *what;
        Modules modules;
        StartAddresses starts;
        std::vector<std::string> expected;
        std::string error;
    };
    // The end of a segment decides: 0x100 bytes from 0xFF00 end at 0xFFFF and fit, so B would
    // begin at 0x10000. V ends at 0x70, and 0x70 + 0x20 = 0x90 takes W past 0x7F. Bytes 0x20 to
    // 0x2F hold 0x80 bits, so 0x70 + 0x11 is one bit too many, and data starting at 0x30 leaves no
    // bits. A segment that fails takes no room: BIG would end at 0xA0, and SMALL still gets 0x30.
    const Case cases[] = {
        {"code past 0xFFFF",
         {module("a", {{C, U, 0x100, "A"}, {C, U, 0x10, "B"}})},
         {0xFF00, 0, 0x20, 0x80, 0},
         {"A@FF00", "B:-"},
         "1 of 2 segments located"},
        {"xdata past 0xFFFF",
         {module("a", {{X, U, 0x8001, "A"}})},
         {0, 0x8000, 0x20, 0x80, 0},
         {"A:-"},
         "0 of 1 segments located"},
        {"data past 0x7F",
         {module("a", {{D, U, 0x50, "V"}, {D, U, 0x20, "W"}})},
         DefaultStartAddresses,
         {"V@20", "W:-"},
         "1 of 2 segments located"},
        {"idata past 0xFF",
         {module("a", {{I, U, 0x81, "S"}})},
         DefaultStartAddresses,
         {"S:-"},
         "0 of 1 segments located"},
        {"bit-addressable data past 0x2F",
         {module("a", {{D, BA, 0x11, "F"}})},
         DefaultStartAddresses,
         {"F:-"},
         "0 of 1 segments located"},
        {"bits past the bit area",
         {module("a", {{B, U, 0x70, "B1"}, {B, U, 0x11, "B2"}})},
         DefaultStartAddresses,
         {"B1@0", "B2:-"},
         "1 of 2 segments located"},
        {"bits when data starts past the bit area",
         {module("a", {{B, U, 1, "B1"}})},
         {0, 0, 0x30, 0x80, 0},
         {"B1:-"},
         "0 of 1 segments located"},
        {"a smaller segment still fits after one that did not",
         {module("a", {{D, U, 0x70, "BIG"}, {D, U, 0x10, "SMALL"}})},
         {0, 0, 0x30, 0x80, 0},
         {"BIG:-", "SMALL@30"},
         "1 of 2 segments located"},
        {"page segment larger than a page",
         {module("a", {{C, IP, 0x101, "P"}})},
         DefaultStartAddresses,
         {"P:-"},
         "0 of 1 segments located"},
    };
    for (const auto &c : cases) {
        Modules modules = c.modules;
        Errors errors;
        placeSegments(modules, c.starts, errors);
        EXPECT_EQ(bases(modules), c.expected) << c.what;
        // However many segments fail, one summary error is expected, not one for each segment.
        EXPECT_EQ(errors, std::vector<std::string>{c.error}) << c.what;
    }
}
