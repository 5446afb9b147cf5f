/*
 * Drives the assembler's state object directly, without source text, to pin down what the parser's
 * actions rely on. Added records take their segment and address from the current pass state, and
 * each one that carries errors raises the error count. Segment switches save and restore location
 * counters, while names resolve through the symbol and external tables that definitions also write
 * to. Starting a pass empties the segment table, so segments have to be added after it.
 */
#include "assemble_helper.h"

#include <gtest/gtest.h>

using namespace tovan51v2;
using tovan51v2::test::operand;
using tovan51v2::test::withCodeSegment;

namespace {

// Long enough for the record kinds 1 and 2 it is used with, since the kind of an instruction
// record is its length in bytes.
const std::uint8_t nop[3] = {0, 0, 0};

}  // namespace

// Three of the four records carry errors. The first has two error bits and still counts once, so
// the total is 3.
TEST(RasmLineRecords, EveryRecordWithErrorsCountsOnce)
{
    Assembly a;
    a.StartPass(1);
    a.AddLine(2, E_BRANCH | E_SEGMENT, nop, 0);
    a.AddLine(1, 0, nop, 1);
    a.AddLine(KIND_DEFINITION, E_DEFINED, nullptr, 2);
    a.AddLine(KIND_SYNTAX, E_SYNTAX, nullptr, 3);
    EXPECT_EQ(a.errorCount, 3);
    a.lines.back().errorMask |= E_UNDECODABLE;  // recovery marks the record, no count
    EXPECT_EQ(a.errorCount, 3);
    // Messages of several bits are joined with a comma and a blank.
    EXPECT_EQ(errorMessages(E_BRANCH | E_SEGMENT), "Attempt to branch out of bounds, Incorrect segment");
    // Two different bits share one text, and it appears once per bit because equal messages are
    // not merged.
    EXPECT_EQ(errorMessages(E_UNRESOLVED_EXPR | E_UNRESOLVED), "Unresolved operand(s), Unresolved operand(s)");
    EXPECT_EQ(errorMessages(0), "");
}

TEST(RasmLineRecords, SyntaxFlagClearedByOtherKinds)
{
    Assembly a;
    a.StartPass(1);
    // Set by hand to stand for a syntax error already reported. A further syntax record leaves the
    // flag alone, and the label record after it clears it.
    a.syntaxErrorReported = true;
    a.AddLine(KIND_SYNTAX, E_SYNTAX, nullptr, 0);
    EXPECT_TRUE(a.syntaxErrorReported);
    a.AddLine(KIND_LABEL, 0, nullptr, 0);
    EXPECT_FALSE(a.syntaxErrorReported);
}

TEST(RasmLineRecords, RecordsTakeTheCurrentSegmentAndLocation)
{
    Assembly a;
    a.StartPass(1);
    // Absolute code belongs to segment index 0, so the record below carries that index together
    // with the address 100h.
    a.switchToAbsoluteAt(SegmentType::Code, 0x100);
    const std::uint8_t lcall[3] = {0x12, 0, 0};
    const LineRecord &r = a.AddLine(3, 0, lcall, 4);
    EXPECT_EQ(r.kind, 3);
    EXPECT_EQ(r.segmentWord, SegmentWord::CSeg);
    EXPECT_EQ(r.segmentIndex, 0);
    EXPECT_EQ(r.address, 0x100);
    EXPECT_EQ(r.line, 4);
    EXPECT_EQ(r.codeBytes(), (std::vector<std::uint8_t>{0x12, 0, 0}));

    // The relocation address is given by the caller: 101h is the operand, one byte behind the
    // LCALL opcode at 100h.
    const LineRecord &rel = a.AddRelocation(REL_WORD, 0x101, 4, operand(0, VT_CODE | VT_EXTERNAL, 1));
    EXPECT_EQ(rel.kind, KIND_RELOCATION + REL_WORD);
    EXPECT_EQ(rel.address, 0x101);
    // The last two bytes are the operand type 0840h, high byte first, and the byte before them is
    // the segment number 1.
    EXPECT_EQ(rel.bytes, (std::array<std::uint8_t, 5>{0x00, 0x00, 0x01, 0x08, 0x40}));
    EXPECT_EQ(rel.operandType(), 0x840);
    EXPECT_EQ(rel.operandSegment(), 1);
    EXPECT_EQ(rel.errorMask, 0u);
    EXPECT_TRUE(rel.isRelocation());
    // A relocation's bytes describe its operand, so they must not be taken for program code.
    EXPECT_TRUE(rel.codeBytes().empty());
}

TEST(RasmLineRecords, RelocationOperandMustLieInItsOwnSpace)
{
    Assembly a;
    a.StartPass(1);
    SegmentRecord code, data;
    code.name = "c";
    code.space = SegmentType::Code;
    data.name = "d";
    data.space = SegmentType::Data;
    // Numbers are given in order of adding and start at 1, as 0 means absolute: "c" is segment 1
    // and "d" is segment 2. The cases below use these numbers.
    a.segments.AddSegment(code);
    a.segments.AddSegment(data);
    // The mask is E_SEGMENT where the operand's space differs from that of its segment, as for
    // VT_CODE in the data segment 2. For the bit selector 0103h, which is bit 3 of byte 01h, the
    // space of the byte decides.
    const struct {
        int value, type, segment;
        std::uint32_t mask;
    } cases[] = {
        {0x10, VT_CODE, 1, 0},
        {0x10, VT_DATA, 2, 0},
        {0x10, VT_CODE, 2, E_SEGMENT},
        {0x10, VT_XDATA, 1, E_SEGMENT},
        {0x0103, VT_DATA | VT_BITSEL, 2, 0},
        {0x10, VT_NUMBER, 2, 0},              // a number may come from anywhere
        {0x10, VT_DATA | VT_EXTERNAL, 0, 0},  // externals are the linker's
    };
    int errors = 0;
    for (const auto &c : cases) {
        EXPECT_EQ(a.AddRelocation(REL_LOW, 1, 0, operand(c.value, c.type, c.segment)).errorMask, c.mask)
            << std::hex << c.type << " in " << c.segment;
        errors += c.mask ? 1 : 0;
    }
    // Rejected operands are still recorded, and each of the two adds one to the error count.
    EXPECT_EQ(a.errorCount, errors);
}

TEST(RasmLineRecords, MissingEndOnlyWithInstructions)
{
    {
        // A data record is not an instruction, so a source holding nothing else may end without
        // END and no record is added.
        Assembly a;
        a.StartPass(1);
        a.AddLine(KIND_DATA, 0, nullptr, 0);
        a.EndOfSourceCheck(1);
        EXPECT_EQ(a.lines.size(), 1u);
        EXPECT_EQ(a.errorCount, 0);
    }
    {
        // One instruction is enough to require END. The check adds its own record behind the NOP,
        // at address 1, where the counter stands after the advance.
        Assembly a;
        a.StartPass(1);
        a.AddLine(1, 0, nop, 0);
        a.advance(1);
        a.EndOfSourceCheck(1);
        ASSERT_EQ(a.lines.size(), 2u);
        EXPECT_EQ(a.lines[1].kind, KIND_CHECK);
        EXPECT_EQ(a.lines[1].errorMask, E_MISSING_END);
        EXPECT_EQ(a.lines[1].address, 1);
        EXPECT_EQ(a.lines[1].line, 1);
        EXPECT_EQ(a.errorCount, 1);
    }
    {
        // Once the segments have been left, the same instruction no longer leads to a missing END.
        Assembly a;
        a.StartPass(1);
        a.AddLine(1, 0, nop, 0);
        a.leaveSegments();
        a.EndOfSourceCheck(1);
        EXPECT_EQ(a.errorCount, 0);
    }
}

TEST(RasmLineRecords, AbsoluteLists)
{
    Assembly a;
    a.StartPass(1);
    // An empty list counts as absolute.
    EXPECT_TRUE(IsAbsolute(a.lines));
    a.AddLine(1, 0, nop, 0);
    EXPECT_TRUE(IsAbsolute(a.lines));
    // Any relocation makes the list relocatable, even one whose operand is a plain number.
    a.AddRelocation(REL_LOW, 0, 0, operand(0, VT_NUMBER));
    EXPECT_FALSE(IsAbsolute(a.lines));

    // A record placed in a relocatable segment is enough too, although a label carries neither
    // code nor a relocation.
    Assembly b = withCodeSegment();
    b.switchToRelocatable(1);
    b.AddLine(KIND_LABEL, 0, nullptr, 0);
    EXPECT_FALSE(IsAbsolute(b.lines));
}

// Three counters run side by side: absolute code reaches 103h, absolute data 5 and segment 1
// reaches 7. Coming back to each must find its own value, whatever was advanced in between.
TEST(RasmPassState, SegmentSwitchesKeepTheirCounters)
{
    Assembly a = withCodeSegment();
    a.switchToAbsoluteAt(SegmentType::Code, 0x100);
    a.advance(3);
    a.switchToAbsolute(SegmentType::Data);
    EXPECT_EQ(a.locationCounter, 0);
    a.advance(5);
    a.switchToRelocatable(1);
    EXPECT_EQ(a.currentWord, SegmentWord::Code);
    a.advance(7);
    a.switchToAbsolute(SegmentType::Code);
    EXPECT_EQ(a.locationCounter, 0x103);
    a.switchToAbsolute(SegmentType::Data);
    EXPECT_EQ(a.locationCounter, 5);
    a.switchToRelocatable(1);
    EXPECT_EQ(a.locationCounter, 7);
    // Leaving stores the running counter in the segment's record, so the 7 is still there when no
    // segment is current.
    a.leaveSegments();
    EXPECT_EQ(a.currentWord, SegmentWord::None);
    EXPECT_EQ(a.segments.byIndex(1).locationCounter, 7);
    // With no current segment even a check for code fails.
    EXPECT_EQ(a.CheckSegment(SegmentType::Code), E_SEGMENT);

    // A new pass forgets the segments and starts in absolute code at 0, so both passes lay out the
    // source from the same state.
    a.StartPass(2);
    EXPECT_EQ(a.segments.count(), 0);
    EXPECT_EQ(a.currentWord, SegmentWord::CSeg);
    EXPECT_EQ(a.locationCounter, 0);
    EXPECT_EQ(a.CheckSegment(SegmentType::Code), 0u);
    EXPECT_EQ(a.CheckSegment(SegmentType::XData), E_SEGMENT);
}

// A symbol matching the whole text is tried first, then other readings such as a bit selector or a
// number. "each" could be read as the hex number EACh, but the symbol wins and gives 42h; "beach"
// has no symbol and becomes BEACh.
TEST(RasmPassState, ResolveNameOrder)
{
    Assembly a;
    a.symbols.Insert({"ACC", 0xE0, VT_DATA, 0});
    a.symbols.Insert({"FLAG.1", 0x07, VT_BIT, 0});
    a.symbols.Insert({"each", 0x42, VT_CODE, 0});
    a.externals.Insert({"ext", 0, VT_DATA | VT_EXTERNAL, 1});
    // A selector keeps the byte address in the high byte and the bit in the low one: acc.7 finds
    // ACC at E0h, regardless of case, and gives E007h. Bit numbers end at 7, so ACC.8 stays
    // unresolved, with value, type and segment as listed.
    const struct {
        const char *text;
        int value, type, segment;
    } cases[] = {
        {"20h.3", 0x2003, VT_NUMBER | VT_BITSEL, 0},
        {"0x20.3", 0x2003, VT_NUMBER | VT_BITSEL, 0},
        {"000x2F.7", 0x2F07, VT_NUMBER | VT_BITSEL, 0},
        {"acc.7", 0xE007, VT_DATA | VT_BITSEL, 0},
        {"ext.2", 0x0002, VT_DATA | VT_EXTERNAL | VT_BITSEL, 1},
        {"FLAG.1", 0x07, VT_BIT, 0},  // a symbol of that whole text wins
        {"each", 0x42, VT_CODE, 0},
        {"beach", 0xBEAC, VT_NUMBER, 0},
        {"32", 32, VT_NUMBER, 0},
        {"ACC.8", 0, VT_UNRESOLVED, 0},
        {"nothing.1", 0, VT_UNRESOLVED, 0},
        {"101b.2", 0, VT_UNRESOLVED, 0},  // no binary numbers in selectors
        {"", 0, VT_UNRESOLVED, 0},
    };
    for (const auto &c : cases) {
        const Operand r = a.ResolveName(c.text);
        EXPECT_EQ(r.value, c.value) << c.text;
        EXPECT_EQ(r.type, c.type) << c.text;
        EXPECT_EQ(r.segment, c.segment) << c.text;
    }
}

// The kind of definition decides the stored type, and the expression supplies the value and the
// segment.
TEST(RasmDefinitions, SymbolTakesTheSegmentOfItsExpression)
{
    Assembly a = withCodeSegment();
    a.switchToRelocatable(1);
    a.symbols.Insert({"lab", 0x20, VT_CODE, 1});
    a.externals.Insert({"ext", 0, VT_DATA | VT_EXTERNAL, 0});
    EXPECT_EQ(a.Define(Definition::Equ, "N", operand(5, VT_NUMBER, 0)), 0u);
    // EQU stores a code address as a number but keeps segment 1, so the value still moves with
    // that segment.
    EXPECT_EQ(a.Define(Definition::Equ, "L", operand(0x22, VT_CODE, 1)), 0u);
    // An external operand keeps its external mark, so D stands for ext plus 3.
    EXPECT_EQ(a.Define(Definition::Data, "D", operand(3, VT_DATA | VT_EXTERNAL, 0)), 0u);
    // A plain number given to CODE becomes a code address in the absolute segment.
    EXPECT_EQ(a.Define(Definition::Code, "C", operand(0x1000, VT_NUMBER, 0)), 0u);
    EXPECT_EQ(*a.symbols.Lookup("N"), (SymbolRecord{"N", 5, VT_NUMBER, 0}));
    EXPECT_EQ(*a.symbols.Lookup("L"), (SymbolRecord{"L", 0x22, VT_NUMBER, 1}));
    EXPECT_EQ(*a.symbols.Lookup("D"), (SymbolRecord{"D", 3, VT_DATA | VT_EXTERNAL, 0}));
    EXPECT_EQ(*a.symbols.Lookup("C"), (SymbolRecord{"C", 0x1000, VT_CODE, 0}));
}

TEST(RasmDefinitions, AdmittedTypesAndRedefinition)
{
    Assembly a;
    a.StartPass(1);
    // Each definition kind admits its own set of types. An unresolved or malformed expression
    // reports its own error instead of E_TYPES.
    const struct {
        Definition d;
        const char *name;
        int type;
        std::uint32_t errors;
    } cases[] = {
        {Definition::Equ, "e1", VT_CODE, 0},
        {Definition::Equ, "e2", VT_OTHER, E_TYPES},
        {Definition::Equ, "e3", VT_UNRESOLVED, E_UNRESOLVED},
        {Definition::Equ, "e4", VT_MALFORMED, E_CONSTANT},
        {Definition::Bit, "b1", VT_BIT, 0},
        {Definition::Bit, "b2", VT_DATA, E_TYPES},
        {Definition::Bit, "b3", VT_DATA | VT_BITSEL, 0},
        {Definition::Data, "d1", VT_IDATA, 0},
        {Definition::Data, "d2", VT_CODE, E_TYPES},
        {Definition::IData, "i1", VT_IDATA, 0},
        {Definition::IData, "i2", VT_DATA, E_TYPES},
        {Definition::XData, "x1", VT_XDATA, 0},
        {Definition::XData, "x2", VT_CODE, E_TYPES},
        {Definition::Code, "c1", VT_XDATA, 0},
        {Definition::Code, "c2", VT_DATA, E_TYPES},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(a.Define(c.d, c.name, operand(1, c.type)), c.errors) << c.name;
        // A refused definition leaves no symbol behind, so later uses of the name stay unresolved.
        EXPECT_EQ(a.symbols.contains(c.name), c.errors == 0) << c.name;
    }
    // The bit selector keeps its mark, because its value is still a byte address and a bit, not a
    // plain bit address.
    EXPECT_EQ(a.symbols.Lookup("b3")->type, VT_BIT | VT_BITSEL);

    // SET may give a name a new value, and the last one counts.
    EXPECT_EQ(a.Define(Definition::Set, "x", operand(1, VT_NUMBER)), 0u);
    EXPECT_EQ(a.Define(Definition::Set, "x", operand(2, VT_NUMBER)), 0u);
    EXPECT_EQ(a.symbols.Lookup("x")->value, 2);
    EXPECT_EQ(a.symbols.Lookup("x")->type, VT_SET);
    EXPECT_EQ(a.Define(Definition::Equ, "y", operand(1, VT_NUMBER)), 0u);
    // A name defined with EQU cannot be taken over by SET. Repeating the EQU is accepted as long
    // as the value is the same, since the second pass meets every definition again.
    EXPECT_EQ(a.Define(Definition::Set, "y", operand(2, VT_NUMBER)), E_DEFINED);
    EXPECT_EQ(a.Define(Definition::Equ, "y", operand(1, VT_NUMBER)), 0u);  // pass 2 again
    EXPECT_EQ(a.Define(Definition::Equ, "y", operand(3, VT_NUMBER)), E_DEFINED);

    a.symbols.Insert({"ACC", 0xE0, VT_DATA, 0});
    a.symbols.Insert({"FLAG.1", 0x07, VT_BIT, 0});
    // The whole text is a symbol here, so F1 copies that bit. ACC.7 is no symbol and is taken
    // apart into byte E0h and bit 7.
    EXPECT_EQ(a.DefineBitSelector("F1", "FLAG.1"), 0u);
    EXPECT_EQ(*a.symbols.Lookup("F1"), (SymbolRecord{"F1", 0x07, VT_BIT, 0}));
    EXPECT_EQ(a.DefineBitSelector("A7", "ACC.7"), 0u);
    EXPECT_EQ(*a.symbols.Lookup("A7"), (SymbolRecord{"A7", 0xE007, VT_DATA | VT_BITSEL, 0}));
    EXPECT_EQ(a.DefineBitSelector("Q", "nothing.3"), E_UNRESOLVED);
    EXPECT_FALSE(a.symbols.contains("Q"));
}
