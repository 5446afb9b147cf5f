// The object module writers: golden records, runs of content with their
// fixups, the debug records and the limits of the record layout.

#include "assemble_helper.h"
#include "code_runs.h"
#include "object_test_support.h"
#include "object_writer.h"

#include <gtest/gtest.h>

using namespace tovan51v2;
using namespace tovan51v2::test;
using omf51::Bytes;

namespace {

// Assembles a source that must be free of errors and returns the bytes of its module, relocatable
// or absolute. The module name is fixed, so golden records can contain it.
Bytes moduleOf(const std::string &source, bool relocatable = true, LineInfo *lineInfo = nullptr)
{
    Assembled a = assembleText(source);
    EXPECT_EQ(a.outcome.errorCount, 0) << source;
    // The segment definitions take their sizes from the location counters, so this has to come
    // before the module is built.
    a.assembly->segments.SetSizesFromCounters();
    const auto bytes = relocatable ? BuildObjectModule(*a.assembly, "A.XSF", lineInfo)
                                   : BuildAbsoluteObject(a.lines(), "A.XSF", lineInfo);
    EXPECT_TRUE(bytes.has_value());
    // A failed build is reported above and then yields an empty module, so the caller's own checks
    // fail instead of reading a missing value.
    return bytes.value_or(Bytes{});
}

// Keeps the order of the module, so position n in the result is the nth record of that type.
std::vector<ObjectRecord> ofType(const std::vector<ObjectRecord> &records, std::uint8_t type)
{
    std::vector<ObjectRecord> out;
    for (const ObjectRecord &r : records)
        if (r.type == type)
            out.push_back(r);
    return out;
}

std::vector<omf51::FixupEntry> fixupsOf(const ObjectRecord &r) { return omf51::parseFixups(r.body); }

}  // namespace

// No segment: an empty definitions record. The EXTRN and CSEG lines at
// address 0 give no content record of their own.
TEST(RasmObjectWriter, GoldenModuleOfAnExternalCall)
{
    // ext is the second external and so has id 1, which the fixup refers to.
    const Bytes module = moduleOf("EXTRN CODE x, ext\nCSEG AT 100h\nNOP\nNOP\nNOP\nNOP\nNOP\nLCALL ext\nEND\n");
    // A record is its type, a length with the high byte first, the body and a checksum that brings
    // the sum to 0. The first length, 9, covers the name with its count byte, two zeros and the
    // checksum. In the content record 00 is the segment and 01 00 the offset 100h. The fixup
    // location 6 is the LCALL operand, behind five NOPs and the opcode.
    const Bytes expected = {
        0x02, 0x00, 0x09, 0x05, 0x41, 0x2E, 0x58, 0x53, 0x46, 0x00, 0x00, 0x90, 0x0E, 0x00, 0x01,
        0xF1, 0x18, 0x00, 0x0F, 0x02, 0x00, 0x00, 0x00, 0x01, 0x78, 0x02, 0x01, 0x00, 0x00, 0x03,
        0x65, 0x78, 0x74, 0x07, 0x06, 0x00, 0x0C, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x12, 0x00, 0x00, 0xDB, 0x08, 0x00, 0x08, 0x00, 0x06, 0x04, 0x02, 0x01, 0x00, 0x00, 0xE3,
        0x04, 0x00, 0x0B, 0x05, 0x41, 0x2E, 0x58, 0x53, 0x46, 0x00, 0x00, 0x00, 0x00, 0x8C,
    };
    EXPECT_EQ(module, expected);
}

TEST(RasmObjectWriter, GoldenSegmentDefinitionsAndContent)
{
    // Segment names are written in upper case: 44 31 is D1 and 43 32 is C2. The size of C2 is
    // 0103h, because the ORG to 100h counts along with the three bytes behind it. The content
    // record, however, starts at offset 100h and leaves the gap out.
    const auto records =
        objectRecords(moduleOf("d1 SEGMENT DATA\nc2 SEGMENT CODE\nRSEG c2\nORG 100h\nDB 0B1h, 0B2h, 0B3h\nEND\n"));
    ASSERT_EQ(recordTypes(records), (std::vector<std::uint8_t>{0x02, 0x0E, 0x06, 0x04}));
    EXPECT_EQ(records[1].bytes, (Bytes{0x0E, 0x00, 0x17, 0x01, 0x02, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x44,
                                       0x31, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x03, 0x02, 0x43, 0x32, 0xE2}));
    EXPECT_EQ(records[2].bytes, (Bytes{0x06, 0x00, 0x07, 0x02, 0x01, 0x00, 0xB1, 0xB2, 0xB3, 0xDA}));
}

// ORG 20h leaves a gap after the first ten bytes, so the segment is written as two content
// records, each followed directly by its own fixups.
TEST(RasmObjectWriter, EachRunOfASegmentHasItsOwnContentAndFixups)
{
    const auto records = objectRecords(moduleOf("EXTRN CODE f\ncs SEGMENT CODE\nRSEG cs\n"
                                                "LCALL f\nLJMP f\nNOP\nNOP\nNOP\nNOP\n"
                                                "ORG 20h\nLCALL f\nLCALL f\nLCALL f\nLCALL f\nLCALL f\nNOP\nEND\n"));
    ASSERT_EQ(recordTypes(records), (std::vector<std::uint8_t>{0x02, 0x0E, 0x18, 0x06, 0x08, 0x06, 0x08, 0x04}));
    const auto first = omf51::parseContent(records[3].body);
    const auto second = omf51::parseContent(records[5].body);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->segmentId, 1);
    EXPECT_EQ(first->offset, 0);
    EXPECT_EQ(first->data.size(), 10u);
    EXPECT_EQ(second->offset, 0x20);
    // Five LCALLs of three bytes and a NOP.
    EXPECT_EQ(second->data.size(), 16u);
    std::vector<int> locations;
    for (const auto &f : fixupsOf(records[4]))
        locations.push_back(f.location);
    EXPECT_EQ(locations, (std::vector<int>{1, 4}));
    locations.clear();
    for (const auto &f : fixupsOf(records[6]))
        locations.push_back(f.location);
    // Locations count from the start of the content record, not of the segment: the operand at 21h
    // in the segment is location 1 here.
    EXPECT_EQ(locations, (std::vector<int>{1, 4, 7, 10, 13}));
}

// Code placed below code already placed is written too, and the absolute
// code comes in ascending address order before the relocatable segments.
TEST(RasmObjectWriter, CodeOutOfAddressOrderReachesTheModule)
{
    // The absolute code at 10h is assembled last but written first. The single NOP of the
    // relocatable segment needs no fixups, so its content record stands alone before the end
    // record.
    const auto records = objectRecords(moduleOf("EXTRN CODE f\nCSEG AT 100h\nLCALL f\ncs SEGMENT CODE\nRSEG cs\n"
                                                "NOP\nCSEG AT 10h\nLCALL f\nEND\n"));
    ASSERT_EQ(recordTypes(records), (std::vector<std::uint8_t>{0x02, 0x0E, 0x18, 0x06, 0x08, 0x06, 0x08, 0x06, 0x04}));
    std::vector<std::pair<int, int>> contents;
    for (const ObjectRecord &r : ofType(records, omf51::Content)) {
        const auto c = omf51::parseContent(r.body);
        ASSERT_TRUE(c);
        contents.emplace_back(c->segmentId, c->offset);
    }
    EXPECT_EQ(contents, (std::vector<std::pair<int, int>>{{0, 0x10}, {0, 0x100}, {1, 0}}));
}

// The relocatable module of code in CSEG alone: segment id 0, the data
// segments declared, and reserved data only in the sizes.
TEST(RasmObjectWriter, AbsoluteCodeInARelocatableModule)
{
    // The ten reserved bytes must not turn into content. They show up as the size of segment V,
    // and the one content record holds MOV A,#1.
    const auto records = objectRecords(moduleOf("v SEGMENT DATA\nRSEG v\nbuf: DS 10\nCSEG AT 0\n"
                                                "start: MOV A,#1\nPUBLIC start\nEND\n"));
    ASSERT_EQ(recordTypes(records), (std::vector<std::uint8_t>{0x02, 0x0E, 0x16, 0x06, 0x04}));
    const auto segments = omf51::parseSegmentDefinitions(records[1].body);
    ASSERT_TRUE(segments);
    ASSERT_EQ(segments->size(), 1u);
    EXPECT_EQ((*segments)[0].name, "V");
    EXPECT_EQ((*segments)[0].info, omf51::Data);
    EXPECT_EQ((*segments)[0].relocationType, omf51::Unit);
    EXPECT_EQ((*segments)[0].size, 10);
    const auto publics = omf51::parsePublicDefinitions(records[2].body);
    ASSERT_TRUE(publics);
    // Segment 0, code space, offset 0. Unlike the segment name, the name of a public keeps its
    // case.
    EXPECT_EQ(*publics, (std::vector<omf51::PublicDefinition>{{0, omf51::Code, 0, "start"}}));
    const auto content = omf51::parseContent(records[3].body);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->segmentId, 0);
    EXPECT_EQ(Bytes(content->data.begin(), content->data.end()), (Bytes{0x74, 0x01}));
}

TEST(RasmObjectWriter, AbsoluteModuleHasNoDefinitionsOrFixups)
{
    // CSEG goes on at 11h after the detour through data space, directly behind the NOP. The three
    // code bytes therefore form one run at 10h, and the reserved data leaves no trace.
    const auto records = objectRecords(moduleOf("CSEG AT 10h\nNOP\nDSEG AT 30h\nx: DS 2\nCSEG\nDB 1,2\nEND\n", false));
    ASSERT_EQ(recordTypes(records), (std::vector<std::uint8_t>{0x02, 0x06, 0x04}));
    EXPECT_EQ(records[1].bytes, (Bytes{0x06, 0x00, 0x07, 0x00, 0x00, 0x10, 0x00, 0x01, 0x02, 0xE0}));
}

TEST(RasmObjectWriter, SymbolInfoOfValueTypes)
{
    // A bit selector on a data byte counts as a bit, so it gives 4 and not the 2 of plain data. A
    // type with no matching space gives 255.
    const std::pair<int, int> cases[] = {
        {VT_CODE, 0},   {VT_XDATA, 1}, {VT_DATA, 2}, {VT_IDATA, 3}, {VT_BIT, 4}, {VT_DATA | VT_BITSEL, 4},
        {VT_NUMBER, 5}, {VT_SET, 255}, {0, 255},
    };
    for (const auto &[type, info] : cases)
        EXPECT_EQ(SymbolInfo(type), info) << std::hex << type;
}

TEST(RasmObjectWriter, ExternalsAndPublicsCarryTheirSpaces)
{
    // Covers spaces other than code. The externals are numbered in order of declaration, and n and
    // b are written although no instruction uses them.
    const auto records = objectRecords(moduleOf("EXTRN XDATA xram\nEXTRN NUMBER n\nEXTRN BIT b\n"
                                                "f SEGMENT BIT\nRSEG f\nflag: DBIT 1\nk EQU 7\nPUBLIC flag, k\n"
                                                "CSEG\nMOV DPTR,#xram\nEND\n"));
    const auto publics = omf51::parsePublicDefinitions(ofType(records, omf51::PublicDefinitions).at(0).body);
    const auto externals = omf51::parseExternalDefinitions(ofType(records, omf51::ExternalDefinitions).at(0).body);
    ASSERT_TRUE(publics && externals);
    // flag lies at offset 0 of segment 1, while the constant k belongs to segment 0 and carries
    // its value 7 as the offset.
    EXPECT_EQ(*publics, (std::vector<omf51::PublicDefinition>{{1, omf51::Bit, 0, "flag"}, {0, 5, 7, "k"}}));
    EXPECT_EQ(*externals,
              (std::vector<omf51::ExternalDefinition>{
                  {2, 0, omf51::Xdata, "xram"}, {2, 1, 5, "n"}, {2, 2, omf51::Bit, "b"}}));
}

// The name's length is stored in a single byte, so 255 still fits and 256 makes both builders
// return nothing.
TEST(RasmObjectWriter, ModuleNameOf255CharactersIsTheLongest)
{
    Assembled a = assembleText("CSEG\nNOP\nEND\n");
    EXPECT_TRUE(BuildObjectModule(*a.assembly, std::string(255, 'n'), nullptr));
    EXPECT_TRUE(BuildAbsoluteObject(a.lines(), std::string(255, 'n'), nullptr));
    EXPECT_FALSE(BuildObjectModule(*a.assembly, std::string(256, 'n'), nullptr));
    EXPECT_FALSE(BuildAbsoluteObject(a.lines(), std::string(256, 'n'), nullptr));
}

// Two source files: one group of three records each, the items in the
// file their expanded line came from.
TEST(RasmObjectWriter, DebugRecordsPerSourceFile)
{
    LineInfo info = LineInfo::fromText("\"#main.asm\"\n1     1\n\"#inc.inc\"\n3     1\n4     2\n"
                                       "\"#MAIN.ASM\"\n5     3\n6     4\n");
    const std::string source = "NOP\n;\"#inc.inc\"\n;x\nRET\nNOP\nEND\n";
    // Both module kinds write the same debug records. Only what comes before them differs, so the
    // last seven records are compared.
    for (bool relocatable : {true, false}) {
        const auto records = objectRecords(moduleOf(source, relocatable, &info));
        // The tail below steps back seven records from the end, which needs at least that many.
        ASSERT_GE(records.size(), 7u);
        const std::vector<ObjectRecord> tail(records.end() - 7, records.end());
        EXPECT_EQ(recordTypes(tail), (std::vector<std::uint8_t>{0x10, 0x12, 0x10, 0x10, 0x12, 0x10, 0x04}));
        const auto scope = omf51::parseScopeDefinition(tail[0].body);
        const auto end = omf51::parseScopeDefinition(tail[5].body);
        ASSERT_TRUE(scope && end);
        EXPECT_EQ(scope->blockType, 0);
        EXPECT_EQ(scope->name, "main.asm");
        EXPECT_EQ(end->blockType, 3);
        EXPECT_EQ(end->name, "inc.inc");
        const auto main = omf51::parseDebugItems(tail[1].body);
        const auto inc = omf51::parseDebugItems(tail[4].body);
        ASSERT_TRUE(main && inc);
        EXPECT_EQ(main->debugType, 3);
        EXPECT_EQ(main->items, (std::vector<omf51::DebugLineItem>{{0, 0, 1}, {0, 2, 3}}));
        EXPECT_EQ(inc->items, (std::vector<omf51::DebugLineItem>{{0, 1, 2}}));
    }
}

// The empty include is named in the line information without any pair. Its items record then holds
// just the type byte 3.
TEST(RasmObjectWriter, AFileWithoutInstructionsStillGetsItsGroup)
{
    LineInfo info = LineInfo::fromText("\"#main.asm\"\n1     1\n\"#empty.inc\"\n\"#main.asm\"\n2     2\n");
    const auto records = objectRecords(moduleOf("NOP\nEND\n", false, &info));
    const auto items = ofType(records, omf51::DebugItems);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].body, (Bytes{0x03}));
}

// Entries beyond what one 16-bit record length holds go on in further
// records of the same type.
TEST(RasmObjectWriter, LongListsAreSpreadOverRecords)
{
    // The state is filled by hand, which gives exact control over the number of entries of each
    // kind.
    Assembly a;
    a.StartPass(1);
    std::string lif = "\"#big.asm\"\n";
    // Large enough that the lists overflow a record: at seven bytes each, as in the golden module,
    // the fixups alone need 105000 bytes. The code still fits into 64K, as 15000 calls of three
    // bytes end below 45000.
    const int count = 15000;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t call[3] = {0x12, 0x00, 0x00};
        // A record takes its address from the counter, and adding a line does not move it, so it
        // is set for each call.
        a.locationCounter = 3 * i;
        a.AddLine(3, 0, call, i);
        Operand ext;
        ext.type = VT_CODE | VT_EXTERNAL;
        // The operand starts one byte behind the opcode.
        a.AddRelocation(REL_WORD, 3 * i + 1, i, ext);
        lif += std::to_string(i + 1) + "     " + std::to_string(i + 1) + "\n";
        a.symbols.Insert({"label_with_a_rather_long_name_" + std::to_string(i), 3 * i, VT_CODE, 0});
    }
    // Makes every label public, which gives the public list the same number of entries.
    a.publics = a.symbols;
    a.externals.Insert({"ext", 0, VT_CODE | VT_EXTERNAL, 0});
    LineInfo info = LineInfo::fromText(lif);
    const auto module = BuildObjectModule(a, "big.xsf", &info);
    ASSERT_TRUE(module);
    const auto records = objectRecords(*module);
    // Adding up the entries over all records of a type shows that none is lost or written twice
    // where one record ends and the next begins.
    std::size_t publics = 0, fixups = 0, items = 0;
    for (const ObjectRecord &r : ofType(records, omf51::PublicDefinitions))
        publics += omf51::parsePublicDefinitions(r.body)->size();
    for (const ObjectRecord &r : ofType(records, omf51::Fixup))
        fixups += fixupsOf(r).size();
    for (const ObjectRecord &r : ofType(records, omf51::DebugItems))
        items += omf51::parseDebugItems(r.body)->items.size();
    // Without these the totals would prove nothing about the split, since a single record could
    // hold everything.
    EXPECT_GT(ofType(records, omf51::PublicDefinitions).size(), 1u);
    EXPECT_GT(ofType(records, omf51::Fixup).size(), 1u);
    EXPECT_GT(ofType(records, omf51::DebugItems).size(), 1u);
    EXPECT_EQ(publics, std::size_t(count));
    EXPECT_EQ(fixups, std::size_t(count));
    EXPECT_EQ(items, std::size_t(count));
}

TEST(RasmCodeRuns, RunsBreakAtGapsAndAtTheSizeLimit)
{
    Assembled a = assembleText("CSEG AT 0\nLCALL 1234h\nLCALL 1234h\nNOP\nORG 10h\nDB 1,2\nEND\n");
    // The limit is 5 bytes. A second LCALL would make 6, so it starts a new run at 3 instead of
    // being cut in two; with the NOP that run has 4 bytes. The gap up to 10h then forces the third
    // run.
    const auto runs = CollectCodeRuns(a.lines(), 0, 5);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].start, 0);
    EXPECT_EQ(runs[0].bytes.size(), 3u);
    EXPECT_EQ(runs[1].start, 3);
    EXPECT_EQ(runs[1].bytes.size(), 4u);
    EXPECT_EQ(runs[2].start, 0x10);
    EXPECT_EQ(runs[2].bytes, (std::vector<std::uint8_t>{1, 2}));
}

// Segments taken in turn: the runs collected for all at once are those of
// each one alone, relocations included.
TEST(RasmCodeRuns, EverySegmentAtOnceAsEachAlone)
{
    // Every segment is left and entered again, so its lines are scattered over the list. That is
    // where collecting all at once could mix up runs which a pass over one segment keeps apart.
    Assembled a = assembleText("A1 SEGMENT CODE\nB1 SEGMENT CODE\nEXTRN CODE(E)\n"
                               "RSEG A1\nX: LJMP E\nRSEG B1\nY: SJMP Y\nLCALL X\n"
                               "CSEG AT 20h\nNOP\nRSEG A1\nAJMP X\nDB 1,2\nRSEG B1\nLJMP Y\nEND\n");
    // Three segments: absolute code as 0, then A1 and B1 in order of definition. The size limit
    // has to match the single calls below.
    const auto all = CollectCodeRunsOfSegments(a.lines(), 3, 5);
    ASSERT_EQ(all.size(), 3u);
    std::size_t relocations = 0;
    for (int segment = 0; segment < 3; ++segment) {
        const auto alone = CollectCodeRuns(a.lines(), segment, 5);
        ASSERT_EQ(all[segment].size(), alone.size()) << segment;
        // Without this, two empty results would count as agreement.
        ASSERT_FALSE(alone.empty()) << segment;
        for (std::size_t r = 0; r < alone.size(); ++r) {
            EXPECT_EQ(all[segment][r].start, alone[r].start);
            EXPECT_EQ(all[segment][r].bytes, alone[r].bytes);
            EXPECT_EQ(all[segment][r].relocations, alone[r].relocations);
            relocations += alone[r].relocations.size();
        }
    }
    // Makes sure relocations were really compared, as the loop would also pass if no run had any.
    EXPECT_GE(relocations, 3u);
}
