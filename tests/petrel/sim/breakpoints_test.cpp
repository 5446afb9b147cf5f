// Breakpoint records by file and line, the bitmap built from them, and
// their life across assemblies.
#include "program.h"

namespace petrel::testing {
namespace {

const SourceFile kCountingMain{"/p/main.a51",
                               {{"; counts up", {}},
                                {"start:  INC A", {0x04}},               // 0000
                                {"        INC A", {0x04}},               // 0001
                                {"        SJMP start", {0x80, 0xFC}}}};  // 0002

class PetrelSimBreakpoints : public SessionTest {
protected:
    bool bit(int address) const { return sim.Cpu().IsBreakpoint(address); }
};

TEST_F(PetrelSimBreakpoints, ToggleSetsAndClearsTheMarkAndTheBit)
{
    assemble(sim, kCountingMain);
    sim.ToggleBreakpoint("/p/MAIN.a51", 2);
    ASSERT_EQ(sim.GetBreakpoints().size(), 1u);
    EXPECT_EQ(sim.GetBreakpoints()[0].file, 0);
    EXPECT_EQ(sim.GetBreakpoints()[0].line, 2);
    EXPECT_EQ(sim.GetBreakpoints()[0].address, 1);
    EXPECT_EQ(sim.FindBreakpoint(0, 2), 0);
    EXPECT_TRUE(bit(1));

    sim.ToggleBreakpoint("/p/main.a51", 2);
    EXPECT_EQ(sim.FindBreakpoint(0, 2), -1);
    EXPECT_TRUE(sim.GetBreakpoints().empty());
    EXPECT_FALSE(bit(1));
}

TEST_F(PetrelSimBreakpoints, ToggleOnALineWithoutCodeOrAnUnknownFileChangesNothing)
{
    assemble(sim, kCountingMain);
    sim.ToggleBreakpoint("/p/main.a51", 0);  // the comment
    sim.ToggleBreakpoint("/p/main.a51", 40);
    sim.ToggleBreakpoint("/p/other.a51", 1);
    EXPECT_TRUE(sim.GetBreakpoints().empty());
    for (int address = 0; address < 4; ++address)
        EXPECT_FALSE(bit(address)) << address;
}

// A BREAK directive sets a bit without a record; a toggle there clears it.
TEST_F(PetrelSimBreakpoints, ToggleOnABreakDirectivesBitClearsItWithoutARecord)
{
    assemble(sim, kCountingMain);
    sim.SetBreakpointBit(1);
    sim.ToggleBreakpoint("/p/main.a51", 2);
    EXPECT_FALSE(bit(1));
    EXPECT_TRUE(sim.GetBreakpoints().empty());
}

TEST_F(PetrelSimBreakpoints, StartRebuildsTheBitmapFromTheRecordsOnly)
{
    assemble(sim, kCountingMain);
    sim.SetBreakpointBit(0);  // BREAK
    sim.ToggleBreakpoint("/p/main.a51", 3);
    sim.Reset();
    EXPECT_TRUE(bit(0));
    sim.Start();
    EXPECT_FALSE(bit(0));
    EXPECT_TRUE(bit(2));
}

TEST_F(PetrelSimBreakpoints, BreakpointsSurviveANewAssembly)
{
    assemble(sim, kCountingMain);
    sim.ToggleBreakpoint("/p/main.a51", 2);
    sim.ToggleBreakpoint("/p/main.a51", 3);

    // The same file again, with a line added in front: line 2 now holds
    // the first INC A, at 0001 still; line 3 the second one, at 0002.
    const SourceFile edited{"/p/main.a51",
                            {{"; counts up", {}},
                             {"        NOP", {0x00}},
                             {"start:  INC A", {0x04}},
                             {"        INC A", {0x04}},
                             {"        SJMP start", {0x80, 0xFC}}}};
    assemble(sim, edited);
    EXPECT_FALSE(bit(1));  // the assembly cleared the bitmap
    EXPECT_EQ(sim.GetBreakpoints().size(), 2u);
    sim.Start();
    EXPECT_TRUE(bit(1));
    EXPECT_TRUE(bit(2));
    EXPECT_FALSE(bit(3));

    sim.Continue();
    EXPECT_FALSE(sim.IsRunning());
    EXPECT_EQ(sim.Cpu().state().pc, 1);
    sim.Continue();
    EXPECT_FALSE(sim.IsRunning());
    EXPECT_EQ(sim.Cpu().state().pc, 2);

    // A record whose line has no code in the new program sets no bit.
    assemble(sim, SourceFile{"/p/main.a51", {{"; counts up", {}}, {"        SJMP $", {0x80, 0xFE}}}});
    sim.Start();
    EXPECT_EQ(sim.GetBreakpoints().size(), 2u);
    for (int address = 0; address < 4; ++address)
        EXPECT_FALSE(bit(address)) << address;
}

// Records hold file indices: after a new assembly they mark the file that
// holds the same index.
TEST_F(PetrelSimBreakpoints, RecordsFollowTheFileIndexOfTheNewAssembly)
{
    const SourceFile defs{"/p/defs.inc", {{"        NOP", {0x00}}, {"        INC A", {0x04}}}};
    const SourceFile other{"/p/other.inc", {{"        INC R0", {0x08}}, {"        INC R1", {0x09}}}};
    assemble(sim, {kCountingMain, defs});
    sim.ToggleBreakpoint("/p/defs.inc", 1);
    EXPECT_TRUE(bit(5));
    assemble(sim, {kCountingMain, other});
    sim.Start();
    EXPECT_EQ(sim.FindBreakpoint(1, 1), 0);
    EXPECT_TRUE(bit(5));
}

TEST_F(PetrelSimBreakpoints, ClearAndTheRecordHelpers)
{
    assemble(sim, kCountingMain);
    sim.AddBreakpointRecord(0, 1, 0);
    sim.AddBreakpointRecord(0, 3, 2);
    sim.RemoveBreakpointRecord(0, 9);  // none: nothing
    EXPECT_EQ(sim.GetBreakpoints().size(), 2u);
    sim.RebuildBreakpointBitmap();
    EXPECT_TRUE(bit(0));
    EXPECT_TRUE(bit(2));
    sim.RemoveBreakpointRecord(0, 1);
    EXPECT_EQ(sim.FindBreakpoint(0, 3), 0);
    sim.ClearBreakpoints();
    EXPECT_TRUE(sim.GetBreakpoints().empty());
    EXPECT_FALSE(bit(2));
}

}  // namespace
}  // namespace petrel::testing
