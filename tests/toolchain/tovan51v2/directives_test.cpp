/*
 * Runs short sources through the passes in memory and checks what they leave: line records with
 * their error masks and addresses, and the tables of segments, symbols, externals and publics.
 * Each test hands its text to assembleText, which builds a fresh assembly, so no state passes from
 * one test to another. The table of cases goes through recordsOf, which reduces the records to
 * comparable triples; the other tests look into the records and tables directly. What they see is
 * the state after the last pass, so a name unresolved only in pass 1 leaves no error.
 */
#include "assemble_helper.h"

#include <gtest/gtest.h>

#include <string>

using namespace tovan51v2;
using tovan51v2::test::assembleText;

namespace {

// Kind and error mask of every record but relocations.
struct Rec {
    // In the cases below 1 is a NOP, 128 a DB or DS, 129 the missing END, 130 a label, 131 a
    // symbol definition, 132 a segment choice or ORG, 133 a SEGMENT or END, and 134 a DBIT.
    int kind;
    // The whole mask is compared, so an extra error fails a case just as a missing one does.
    std::uint32_t mask;
    // For a segment choice or ORG this is the location after it took effect; for code and data it
    // is where the item begins.
    int address;
    bool operator==(const Rec &) const = default;
};

// Lets a failed comparison print its records readably: {132, 0, 0x100} appears as "{132 mask=0
// @100}".
std::ostream &operator<<(std::ostream &out, const Rec &r)
{
    return out << std::hex << "{" << std::dec << r.kind << " mask=" << std::hex << r.mask << " @" << r.address << "}";
}

// A labelled statement gives two entries, the label first: "Loop: NOP" becomes kinds 130 and 1.
// Relocations are left out so that the expected lists need not follow how operands are patched.
std::vector<Rec> recordsOf(const tovan51v2::test::Assembled &r)
{
    std::vector<Rec> out;
    for (const LineRecord &l : r.lines())
        if (!l.isRelocation())
            out.push_back({l.kind, l.errorMask, l.address});
    return out;
}

}  // namespace

// The address of the END record shows how far the statement before it moved the counter. Every
// segment keeps its own: after CSEG AT 100h, a NOP and a visit to DSEG, CSEG goes on at 0x101. A
// reservation that is out of range still takes its space (DS 256 moves XSEG to 256), while a
// rejected ORG leaves the counter where it was.
TEST(RasmDirectives, RecordsOfEachStatement)
{
    const struct {
        const char *source;
        std::vector<Rec> expected;
    } cases[] = {
        // Segments.
        {"cs SEGMENT CODE\nd SEGMENT DATA INBLOCK\ncs SEGMENT CODE PAGE\ncs SEGMENT XDATA\nEND",
         {{133, 0, 0}, {133, 0, 0}, {133, 0, 0}, {133, E_SEGMENT_REDEFINED, 0}, {133, 0, 0}}},
        {"RSEG nope\nNOP\nEND", {{132, E_UNDEFINED_SEGMENT, 0}, {1, 0, 0}, {133, 0, 1}}},
        {"CSEG AT 100h\nNOP\nDSEG\nCSEG\nNOP\nEND",
         {{132, 0, 0x100}, {1, 0, 0x100}, {132, 0, 0}, {132, 0, 0x101}, {1, 0, 0x101}, {133, 0, 0x102}}},
        {"ORG 200h\nNOP\nEND", {{132, 0, 0x200}, {1, 0, 0x200}, {133, 0, 0x201}}},
        {"XSEG AT nowhere\nNOP\nEND", {{132, E_UNRESOLVED, 0}, {1, E_SEGMENT, 0}, {133, 0, 1}}},
        // ORG that does not fit reports instead of being ignored.
        {"NOP\nORG 0FFFFh + 2\nNOP\nEND", {{1, 0, 0}, {132, E_RANGE, 1}, {1, 0, 1}, {133, 0, 2}}},
        {"NOP\nORG 99999\nNOP\nEND", {{1, 0, 0}, {132, E_CONSTANT, 1}, {1, 0, 1}, {133, 0, 2}}},
        {"ORG -1\nEND", {{132, E_RANGE, 0}, {133, 0, 0}}},
        // Reservations.
        {"DS 3 (0AAh)\nNOP\nEND", {{128, 0, 0}, {1, 0, 3}, {133, 0, 4}}},
        {"XSEG\nDS 256\nx: DS 1\nEND", {{132, 0, 0}, {128, E_RANGE, 0}, {130, 0, 256}, {128, 0, 256}, {133, 0, 257}}},
        {"DBIT 3\nEND", {{134, E_SEGMENT, 0}, {133, 0, 3}}},
        {"BSEG\nDBIT 3\nfl: DBIT 200\nEND", {{132, 0, 0}, {134, 0, 0}, {130, 0, 3}, {134, E_RANGE, 3}, {133, 0, 203}}},
        // Data only in code.
        {"DSEG\nDB 1\nEND", {{132, 0, 0}, {128, E_SEGMENT, 0}, {133, 0, 1}}},
        {"DB nowhere\nEND", {{128, E_UNRESOLVED, 0}, {133, 0, 1}}},
        // Definitions and labels.
        {"y EQU 1\ny SET 2\nEND", {{131, 0, 0}, {131, E_DEFINED, 0}, {133, 0, 0}}},
        {"Loop: NOP\nLOOP: NOP\nEND", {{130, 0, 0}, {1, 0, 0}, {130, E_DEFINED, 1}, {1, 0, 1}, {133, 0, 2}}},
        {"x CODE dvar\ndvar DATA 30h\nEND", {{131, E_TYPES, 0}, {131, 0, 0}, {133, 0, 0}}},
        {"v BIT nowhere.1\nEND", {{131, E_UNRESOLVED, 0}, {133, 0, 0}}},
        // After END: instructions in no segment, labels define nothing.
        {"END\nlate: NOP", {{133, 0, 0}, {130, 0, 0}, {1, E_SEGMENT, 0}}},
        {"END\nCSEG\nNOP", {{133, 0, 0}, {132, 0, 0}, {1, 0, 0}, {129, E_MISSING_END, 1}}},
        // Missing END only where there are instructions.
        {"NOP", {{1, 0, 0}, {129, E_MISSING_END, 1}}},
        {"DB 1, 2", {{128, 0, 0}}},
    };
    for (const auto &c : cases) {
        const auto r = assembleText(c.source);
        EXPECT_EQ(recordsOf(r), c.expected) << c.source;
    }
}

TEST(RasmDirectives, SegmentTableAndSymbols)
{
    const auto r = assembleText("cs SEGMENT CODE\nd SEGMENT DATA BITADDRESSABLE\n"
                                "RSEG d\nv1: DS 2\nv2: DS 1\nRSEG cs\nstart: NOP\nORG 20h\nNOP\nORG 4\nfar: NOP\nEND");
    // A reference, not a copy, so the sizes set further down are visible through it.
    const SegmentTable &t = r.assembly->segments;
    // Segments are numbered from 1 in the order of their declaration.
    ASSERT_EQ(t.count(), 2);
    EXPECT_EQ(t.byIndex(1).name, "cs");
    EXPECT_EQ(t.byIndex(1).space, SegmentType::Code);
    EXPECT_EQ(t.byIndex(1).relocation, RelocationType::Unit);
    EXPECT_EQ(t.byIndex(2).space, SegmentType::Data);
    EXPECT_EQ(t.byIndex(2).relocation, RelocationType::BitAddressable);
    EXPECT_EQ(t.byIndex(2).locationCounter, 3);
    // Sizes are derived from the counters, so this call has to come before they are read.
    r.assembly->segments.SetSizesFromCounters();
    // The last ORG goes back to 4 and ends at 5, but the size follows the highest end reached,
    // 0x20 + 1.
    EXPECT_EQ(t.byIndex(1).size, 0x21);  // the code placed at 20h counts
    EXPECT_EQ(t.byIndex(2).size, 3);
    const SymbolTable &s = r.assembly->symbols;
    // The value is an offset within the segment, here after the two bytes of v1, and the last
    // field is the segment's index.
    EXPECT_EQ(*s.Lookup("v2"), (SymbolRecord{"v2", 2, VT_DATA, 2}));
    EXPECT_EQ(*s.Lookup("start"), (SymbolRecord{"start", 0, VT_CODE, 1}));
    EXPECT_EQ(*s.Lookup("far"), (SymbolRecord{"far", 4, VT_CODE, 1}));
}

TEST(RasmDirectives, TooManySegments)
{
    std::string source;
    for (int i = 0; i < 256; ++i)
        source += "seg" + std::to_string(i) + " SEGMENT DATA\n";
    source += "END\n";
    const auto r = assembleText(source);
    const auto declarations = r.records(KIND_DECLARATION);
    // The 256 SEGMENT lines and END, which is a declaration too.
    ASSERT_EQ(declarations.size(), 257u);
    // Index 254 is the 255th segment, the last that fits; the next one is reported and does not
    // enter the table.
    EXPECT_EQ(declarations[254].errorMask, 0u);
    EXPECT_EQ(declarations[255].errorMask, E_TOO_MANY_SEGMENTS);
    EXPECT_EQ(r.assembly->segments.count(), 255);
}

TEST(RasmDirectives, ExternalsAndPublics)
{
    const auto r = assembleText("EXTRN CODE ea\nEXTRN DATA eb, ea\nEXTERN NUMBER en\nIMPORT BIT ec, ec\n"
                                "PUBLIC x, x\nEXPORT y\nx: NOP\ny EQU 5\nLCALL ea\nMOV A,#en\nEND");
    const auto &ext = r.assembly->externals.records();
    ASSERT_EQ(ext.size(), 4u);
    EXPECT_EQ(ext[0], (SymbolRecord{"ea", 0, VT_CODE | VT_EXTERNAL, 0}));  // the first declaration stays
    // The last field numbers the externals in the order they were accepted. The repeated ea takes
    // no number, so en on the next line gets 2.
    EXPECT_EQ(ext[1], (SymbolRecord{"eb", 0, VT_DATA | VT_EXTERNAL, 1}));
    EXPECT_EQ(ext[2], (SymbolRecord{"en", 0, VT_NUMBER | VT_EXTERNAL, 2}));
    EXPECT_EQ(ext[3], (SymbolRecord{"ec", 0, VT_BIT | VT_EXTERNAL, 3}));
    const auto checks = r.records(KIND_CHECK);
    ASSERT_EQ(checks.size(), 2u);  // ec and x given twice
    EXPECT_EQ(checks[0].errorMask, E_DEFINED);
    // Record lines count from 0, so the IMPORT in the fourth line is 3.
    EXPECT_EQ(checks[0].line, 3);
    EXPECT_EQ(checks[1].line, 4);
    const auto &pub = r.assembly->publics.records();
    ASSERT_EQ(pub.size(), 2u);
    // x labels the first code byte, hence the value 0, and its second mention adds no further
    // entry.
    EXPECT_EQ(pub[0], (SymbolRecord{"x", 4 - 4, VT_CODE, 0}));
    EXPECT_EQ(pub[1], (SymbolRecord{"y", 5, VT_NUMBER, 0}));
    // PUBLIC before the definitions: unresolved in pass 1 only.
    EXPECT_EQ(r.outcome.passes, 2);
    EXPECT_EQ(r.outcome.errorCount, 2);  // the two duplicate names
    const auto relocations = r.relocations();
    ASSERT_EQ(relocations.size(), 2u);
    // For an external operand this holds the external's number, not a segment: ea is 0 and en is
    // 2.
    EXPECT_EQ(relocations[0].operandSegment(), 0);
    EXPECT_EQ(relocations[1].operandSegment(), 2);
    EXPECT_EQ(relocations[1].operandType(), VT_NUMBER | VT_EXTERNAL);
}

TEST(RasmDirectives, PublicOfAnUndefinedName)
{
    const auto r = assembleText("PUBLIC nothing\nEND");
    // The PUBLIC line comes first and END second, both being declarations.
    EXPECT_EQ(r.records(KIND_DECLARATION)[0].errorMask, E_UNRESOLVED);
    EXPECT_TRUE(r.assembly->publics.empty());
}

TEST(RasmDirectives, DataItems)
{
    const auto db = assembleText("DB 'A', \"BC\", 1+1\nDW \"AB\", 1234h\nDB \"\"\nEND");
    const auto data = db.records(KIND_DATA);
    ASSERT_EQ(data.size(), 3u);
    // A string gives one byte per character, placed in line with the other items.
    EXPECT_EQ(data[0].data, (std::vector<std::uint8_t>{0x41, 0x42, 0x43, 0x02}));
    EXPECT_EQ(data[0].bytes[0], 4);
    // DW widens each character to a word and puts the high byte first, so "AB" becomes 00 41 00
    // 42.
    EXPECT_EQ(data[1].data, (std::vector<std::uint8_t>{0x00, 0x41, 0x00, 0x42, 0x12, 0x34}));
    EXPECT_EQ(data[1].address, 4);
    // An empty string still leaves a record, only without bytes.
    EXPECT_TRUE(data[2].data.empty());
    // Four bytes from the first DB, six from DW and none from the last line.
    EXPECT_EQ(db.assembly->locationCounter, 10);

    // More than 256 items are reported, not dropped.
    std::string items = "DB 0";
    // The mask turns item 256 into 0. Left as 256 it would not fit a byte, and the record could
    // carry a range error besides the one under test.
    for (int i = 1; i < 257; ++i)
        items += "," + std::to_string(i & 0xFF);
    const auto many = assembleText(items + "\nNOP\nEND");
    const auto manyData = many.records(KIND_DATA);
    ASSERT_EQ(manyData.size(), 1u);
    EXPECT_EQ(manyData[0].errorMask, E_TOO_MANY_OPERANDS);
    EXPECT_EQ(manyData[0].data.size(), 257u);
    // The NOP following at 257 shows that all items took their place in spite of the error.
    EXPECT_EQ(many.records(0)[0].address, 257);

    // Cutting at the last comma removes one item and leaves 256, the largest count accepted.
    const auto exactly = assembleText(items.substr(0, items.rfind(',')) + "\nEND");
    EXPECT_EQ(exactly.records(KIND_DATA)[0].errorMask, 0u);
    EXPECT_EQ(exactly.records(KIND_DATA)[0].data.size(), 256u);
}

TEST(RasmDirectives, LabelsAgainInPassTwo)
{
    // The forward reference forces pass 2, which defines x again at the same place.
    const auto same = assembleText("LJMP x\nx: NOP\nEND");
    EXPECT_EQ(same.outcome.passes, 2);
    EXPECT_EQ(same.outcome.errorCount, 0);

    // Here the second x stands at address 1 and the first at 0, so it is a real redefinition,
    // unlike the same label met again in pass 2.
    const auto moved = assembleText("x: NOP\nx: NOP\nEND");
    EXPECT_EQ(moved.outcome.errorCount, 1);
    EXPECT_EQ(moved.records(KIND_LABEL)[1].errorMask, E_DEFINED);
}
