/*
 * Checks how linked code is patched once segment and public addresses are known. The helpers build
 * a pair of modules in memory, one holding the bytes and a single fixup, the other defining the
 * public that the external refers to. applyFixups changes the content in place and collects
 * messages, and patch hands both back for comparison. Good and bad fixups run through tables of
 * cases, while the group base and the unlinked module have tests of their own.
 */
#include "fixups.h"

#include "toolchain/omf51/omf51.h"

#include <gtest/gtest.h>

using namespace trellis;

namespace {

// A linked module with a CODE segment placed at codeBase holding the bytes,
// a bit-addressable DATA segment at 0x21, and one external "ext".
Module codeModule(std::uint32_t codeBase, std::vector<std::uint8_t> bytes, Fixup f)
{
    Module m;
    m.path = "m.obj";
    m.linked = true;
    Segment code;
    code.id = 1;
    // Both bases start out equal; the group base test sets them apart to show which one is used.
    code.base = code.groupBase = codeBase;
    code.size = std::uint32_t(bytes.size());
    Segment flags;
    flags.id = 2;
    flags.info = omf51::Data;
    flags.relocationType = omf51::BitAddressable;
    flags.base = flags.groupBase = 0x21;
    m.segments = {code, flags};
    m.externals.push_back({omf51::IdExternal, 0, 0, "ext"});
    m.contents.push_back({1, 0, std::move(bytes)});
    m.fixups.push_back(f);
    return m;
}

// The module that defines "ext" at address extAddress.
Module definer(std::uint32_t extAddress)
{
    Module m;
    m.path = "d.obj";
    m.linked = true;
    // Segment id 0 makes the offset an absolute address. The upper-case name has to match the
    // external "ext", so lookups ignore case.
    m.publics.push_back({0, 0, std::uint16_t(extAddress), "EXT"});
    return m;
}

struct Result {
    std::vector<std::uint8_t> bytes;
    Errors errors;
};

Result patch(std::uint32_t codeBase, std::vector<std::uint8_t> bytes, Fixup f, std::uint32_t extAddress = 0x1234)
{
    Modules modules{codeModule(codeBase, std::move(bytes), f), definer(extAddress)};
    Result r;
    // The index is built from the finished module list and lives only for this call. The bytes are
    // read afterwards because the patch is made in place.
    applyFixups(modules, PublicIndex(modules), r.errors);
    r.bytes = modules[0].contents[0].data;
    return r;
}

using Bytes = std::vector<std::uint8_t>;
constexpr std::uint8_t SEG = omf51::IdSegment, EXT = omf51::IdExternal;

}  // namespace

TEST(Fixups, PatchesByKind)
{
    struct Case {
        const char *what;
        std::uint32_t codeBase;
        Bytes bytes;
        // The values are location in the content, kind, id block, id and offset.
        Fixup fixup;
        std::uint32_t extAddress;
        Bytes expected;
    };
    // Words are stored high byte first and wrap: 0x1234 + 0xFFFF gives 0x1233. A relative byte
    // counts from the address after it: target 0x181 from 0x102 is 0x7F. An AJMP puts address bits
    // 8 to 10 in the top three opcode bits: 0x567 turns 0x01 into 0xA1, followed by 0x67. A bit
    // selector holds a byte offset and a bit number: 0x0103 on base 0x21 is byte 0x22, bit 3, so
    // (0x22 - 0x20) * 8 + 3 = 0x13.
    const Case cases[] = {
        {"low byte of a segment address", 0x100, {0x74, 0}, {1, 0, SEG, 1, 0x10}, 0, {0x74, 0x10}},
        {"byte of a DB item", 0x100, {0}, {0, 1, SEG, 1, 0x0234}, 0, {0x34}},
        {"word to a public plus offset", 0x100, {0x90, 0, 0}, {1, 4, EXT, 0, 2}, 0x1234, {0x90, 0x12, 0x36}},
        {"word wraps at 64 KB", 0, {0, 0}, {0, 4, EXT, 0, 0xFFFF}, 0x1234, {0x12, 0x33}},
        {"ajmp to 0x0567", 0x500, {0x01, 0}, {0, 5, EXT, 0, 0}, 0x567, {0xA1, 0x67}},
        {"acall keeps the opcode's low bits", 0, {0x11, 0}, {0, 5, SEG, 1, 0x7FE}, 0, {0xF1, 0xFE}},
        {"relative forward", 0x100, {0x80, 0}, {1, 2, SEG, 1, 0x81}, 0, {0x80, 0x7F}},
        {"relative backward to another module", 0x200, {0x80, 0}, {1, 2, EXT, 0, 0}, 0x182, {0x80, 0x80}},
        {"relative as last byte of a three-byte jump",
         0x100,
         {0x20, 0x07, 0},
         {2, 2, SEG, 1, 0},
         0,
         {0x20, 0x07, 0xFD}},
        {"bit of a relocatable selector keeps its byte", 0, {0xD2, 0}, {1, 7, SEG, 2, 0x0103}, 0, {0xD2, 0x13}},
        {"bit of an external byte", 0, {0xD2, 0}, {1, 7, EXT, 0, 0x0005}, 0x2F, {0xD2, 0x7D}},
        {"kind 3 patches nothing", 0, {0xAA}, {0, 3, SEG, 1, 0x55}, 0, {0xAA}},
        {"segment 0 is absolute code", 0x100, {0x90, 0, 0}, {1, 4, SEG, 0, 0x0040}, 0, {0x90, 0x00, 0x40}},
        {"relative to an absolute label", 0x10, {0x80, 0}, {1, 2, SEG, 0, 0x0040}, 0, {0x80, 0x2E}},
    };
    for (const auto &c : cases) {
        Result r = patch(c.codeBase, c.bytes, c.fixup, c.extAddress);
        EXPECT_EQ(r.bytes, c.expected) << c.what;
        EXPECT_TRUE(r.errors.empty()) << c.what << ": " << (r.errors.empty() ? "" : r.errors[0]);
    }
}

TEST(Fixups, BadFixupsAreReportedAndLeaveTheBytes)
{
    struct Case {
        const char *what;
        std::uint32_t codeBase;
        Bytes bytes;
        Fixup fixup;
        std::string error;
    };
    // Ids are checked against a module with segments 1 and 2 and external 0. A word at location 1
    // of two bytes would need a third. Target 0x182 from 0x102 is 0x80, one more than a signed
    // byte holds. The AJMP at 0x7FE is followed by 0x800, which lies in the next 2 KB block.
    // Selector 0x0F00 reaches byte 0x30, just past the bit area that ends at 0x2F.
    const Case cases[] = {
        {"unknown id block", 0, {0x11}, {0, 0, 3, 1, 0}, "Bad fixup \"ID BLK\" in module \"m.obj\""},
        {"unknown kind", 0, {0x11}, {0, 8, SEG, 1, 0}, "Bad fixup \"REF TYPE\" in module \"m.obj\""},
        {"segment past the module's", 0, {0x11}, {0, 0, SEG, 3, 0}, "Bad fixup \"ID\" in module \"m.obj\""},
        {"external past the module's", 0, {0x11}, {0, 0, EXT, 1, 0}, "Bad fixup \"ID\" in module \"m.obj\""},
        {"location past the content", 0, {0x11}, {1, 0, SEG, 1, 0}, "Bad fixup \"LOCATION\" in module \"m.obj\""},
        {"word reaching past the content",
         0,
         {0x11, 0x11},
         {1, 4, SEG, 1, 0},
         "Bad fixup \"LOCATION\" in module \"m.obj\""},
        {"relative too far forward",
         0x100,
         {0x80, 0x11},
         {1, 2, SEG, 1, 0x82},
         "Fixup target out of range at 0x0101 in module \"m.obj\""},
        {"relative too far back",
         0x200,
         {0x80, 0x11},
         {1, 2, EXT, 0, 0},
         "Fixup target out of range at 0x0201 in module \"m.obj\""},
        {"ajmp outside the 2 KB block of the next instruction",
         0x7FE,
         {0x01, 0x11},
         {0, 5, SEG, 1, 0},
         "Fixup target outside the 2K block at 0x07FE in module \"m.obj\""},
        {"bit selector outside the bit area",
         0,
         {0xD2, 0x11},
         {1, 7, SEG, 2, 0x0F00},
         "Fixup target out of range at 0x0001 in module \"m.obj\""},
    };
    // A bad fixup must give exactly one message and leave the content as it was passed in.
    for (const auto &c : cases) {
        Result r = patch(c.codeBase, c.bytes, c.fixup);
        EXPECT_EQ(r.bytes, c.bytes) << c.what;
        EXPECT_EQ(r.errors, std::vector<std::string>{c.error}) << c.what;
    }
}

TEST(Fixups, IdBlockZeroTakesTheGroupBase)
{
    // With id block 0 the word is group base plus offset, 0x100 + 1 = 0x0101. The segment's own
    // base would give 0x0151.
    Modules modules{codeModule(0x150, {0, 0}, {0, 4, 0, 1, 1}), definer(0)};
    modules[0].segments[0].groupBase = 0x100;
    Errors errors;
    applyFixups(modules, PublicIndex(modules), errors);
    EXPECT_EQ(modules[0].contents[0].data, (Bytes{0x01, 0x01}));
    EXPECT_TRUE(errors.empty());
}

TEST(Fixups, UnlinkedModulesAreNotPatched)
{
    Modules modules{codeModule(0x100, {0}, {0, 0, SEG, 1, 0x10}), definer(0)};
    // Had the module stayed linked, the byte would become 0x10, the low byte of 0x110.
    modules[0].linked = false;
    Errors errors;
    applyFixups(modules, PublicIndex(modules), errors);
    EXPECT_EQ(modules[0].contents[0].data, Bytes{0});
}
