// Start, stop and the run commands, in bursts as the idle scheduler drives
// them.
#include "program.h"

namespace petrel::testing {
namespace {

const std::string kMain = "/p/main.a51";

// A call to a routine that calls a leaf routine.
const SourceFile kCalls{kMain,
                        {{"        ORG 0", {}, 0},
                         {"start:  MOV A,#1", {0x74, 0x01}},          // 0000
                         {"        LCALL sub", {0x12, 0x00, 0x0A}},   // 0002
                         {"back:   INC A", {0x04}},                   // 0005
                         {"done:   SJMP done", {0x80, 0xFE}},         // 0006
                         {"        NOP", {0x00}},                     // 0008
                         {"        NOP", {0x00}},                     // 0009
                         {"sub:    MOV R0,#5", {0x78, 0x05}},         // 000A
                         {"        LCALL leaf", {0x12, 0x00, 0x10}},  // 000C
                         {"subret: RET", {0x22}},                     // 000F
                         {"leaf:   INC R1", {0x09}},                  // 0010
                         {"        RET", {0x22}},                     // 0011
                         {"        ACALL leaf", {0x11, 0x10}},        // 0012
                         {"        SJMP done", {0x80, 0xF0}}}};       // 0014

// Timer 0's flag is set with its interrupt enabled: the interrupt waits
// before the first INC A (one instruction runs after the write of IE).
const SourceFile kTimer{kMain,
                        {{"        LJMP main", {0x02, 0x00, 0x20}},
                         {"        ORG 0BH", {}, 0x0B},
                         {"t0:     INC R7", {0x0F}},  // 000B
                         {"        RETI", {0x32}},    // 000C
                         {"        ORG 20H", {}, 0x20},
                         {"main:   MOV IE,#82H", {0x75, 0xA8, 0x82}},  // 0020
                         {"        SETB TF0", {0xD2, 0x8D}},           // 0023
                         {"first:  INC A", {0x04}},                    // 0025
                         {"        INC A", {0x04}},                    // 0026
                         {"here:   SJMP here", {0x80, 0xFE}}}};        // 0027

class PetrelSimRun : public SessionTest {
protected:
    const core51::CpuState &cpu = sim.Cpu().state();

    std::uint8_t acc() const { return cpu.direct[core51::ACC]; }
    std::uint8_t r(int n) const { return cpu.direct[cpu.registerBankBase + n]; }
    void breakAt(const SourceFile &source, const std::string &line)
    {
        sim.ToggleBreakpoint(source.path, lineOf(source, line));
    }
};

TEST_F(PetrelSimRun, StartEntersPausedAtZeroAndStopLeavesTheSession)
{
    assemble(sim, kCalls);
    sim.SetPC(0x0A);
    sim.Start();
    EXPECT_TRUE(sim.IsStarted());
    EXPECT_FALSE(sim.IsRunning());
    EXPECT_EQ(cpu.pc, 0);
    EXPECT_EQ(sim.GetRunTarget(), 0);
    sim.Continue();
    EXPECT_TRUE(sim.IsRunning());
    sim.Stop();
    EXPECT_FALSE(sim.IsStarted());
    EXPECT_FALSE(sim.IsRunning());
    EXPECT_EQ(sim.GetRunTarget(), cpu.pc);
    // Code, sources and external RAM survive Stop, Start and Reset.
    sim.WriteXram(5, 0x99);
    sim.Start();
    sim.Reset();
    EXPECT_EQ(sim.ReadCode(2), 0x12);
    EXPECT_EQ(sim.FindSourceFile(kMain), 0);
    EXPECT_EQ(sim.ReadXram(5), 0x99);
}

TEST_F(PetrelSimRun, SetPCMovesTheCounterAndTheTargetWithinTheCodeMemory)
{
    assemble(sim, kCalls);
    sim.Start();
    sim.SetPC(0x0A);
    EXPECT_EQ(cpu.pc, 0x0A);
    EXPECT_EQ(sim.GetRunTarget(), 0x0A);
    EXPECT_FALSE(sim.IsRunning());
    for (int outside : {0x10000, -1}) {
        sim.SetPC(outside);
        EXPECT_EQ(cpu.pc, 0x0A);
        EXPECT_EQ(sim.GetRunTarget(), 0x0A);
    }
}

TEST_F(PetrelSimRun, StepOverRunsACallToItsReturnAddress)
{
    assemble(sim, kCalls);
    sim.Start();
    sim.StepOver();  // MOV A,#1
    EXPECT_EQ(cpu.pc, 2);
    sim.StepOver();  // LCALL sub, in one burst
    EXPECT_EQ(cpu.pc, 5);
    EXPECT_FALSE(sim.IsRunning());
    EXPECT_EQ(r(0), 5);
    EXPECT_EQ(r(1), 1);
    EXPECT_EQ(cpu.callDepth, 0);
    sim.SetPC(0x12);
    sim.StepOver();  // ACALL leaf
    EXPECT_EQ(cpu.pc, 0x14);
    EXPECT_EQ(r(1), 2);
}

// The call's return address wraps at 16 bits; the step's target must too.
TEST_F(PetrelSimRun, StepOverACallAtTheTopOfMemoryEndsAtAddressZero)
{
    assemble(sim,
             SourceFile{kMain,
                        {{"        ORG 100H", {}, 0x100},
                         {"sub:    RET", {0x22}},
                         {"        ORG 0FFFDH", {}, 0xFFFD},
                         {"        LCALL sub", {0x12, 0x01, 0x00}}}});
    sim.Start();
    sim.SetPC(0xFFFD);
    sim.StepOver();
    EXPECT_EQ(cpu.pc, 0);
    EXPECT_FALSE(sim.IsRunning());
}

TEST_F(PetrelSimRun, StepOverStopsAtABreakpointInsideTheRoutineAndContinueGoesOn)
{
    assemble(sim, kCalls);
    breakAt(kCalls, "leaf:");
    sim.Start();
    sim.StepOver();
    sim.StepOver();
    EXPECT_EQ(cpu.pc, 0x10);
    EXPECT_FALSE(sim.IsRunning());

    // Continue does not stop at the step's old target, 0005.
    sim.Continue();
    runSlices(sim, 5);
    EXPECT_TRUE(sim.IsRunning());
    EXPECT_EQ(cpu.pc, 6);
    EXPECT_EQ(acc(), 2);
    sim.Break();
    EXPECT_TRUE(sim.IsRunning());  // until the next slice
    sim.RunSlice();
    EXPECT_FALSE(sim.IsRunning());
    EXPECT_TRUE(sim.IsStarted());
    EXPECT_EQ(cpu.pc, 6);
}

TEST_F(PetrelSimRun, ContinueFromABreakpointExecutesItAndRunsToTheNext)
{
    assemble(sim, kCalls);
    breakAt(kCalls, "start:");
    breakAt(kCalls, "back:");
    sim.Start();
    ASSERT_EQ(cpu.pc, 0);
    sim.Continue();
    EXPECT_EQ(cpu.pc, 5);
    EXPECT_FALSE(sim.IsRunning());
    EXPECT_EQ(acc(), 1);
}

TEST_F(PetrelSimRun, StepOutRightAfterStepIntoRunsUntilTheRoutinesReturn)
{
    assemble(sim, kCalls);
    sim.Start();
    sim.StepInto();
    sim.StepInto();  // into sub
    ASSERT_EQ(cpu.pc, 0x0A);
    EXPECT_TRUE(sim.CanStepOut());
    sim.StepOut();  // the leaf's RET is met at depth 1 and passes
    EXPECT_EQ(cpu.pc, 5);
    EXPECT_FALSE(sim.IsRunning());
    EXPECT_EQ(r(0), 5);
    EXPECT_EQ(r(1), 1);
    EXPECT_EQ(acc(), 1);  // the instruction after the call has not run
}

TEST_F(PetrelSimRun, StepOutIsRefusedOnAReturn)
{
    assemble(sim, kCalls);
    sim.Start();
    for (int address : {0x0F, 0x11})  // RET
        EXPECT_FALSE((sim.SetPC(address), sim.CanStepOut())) << address;
    sim.StoreCode(0x30, 0x32, 99, 0);  // RETI
    sim.SetPC(0x30);
    EXPECT_FALSE(sim.CanStepOut());
}

TEST_F(PetrelSimRun, StepIntoWithAPendingTimerInterruptEndsAtTheVector)
{
    assemble(sim, kTimer);
    sim.Start();
    for (int i = 0; i < 3; ++i)
        sim.StepInto();
    ASSERT_EQ(cpu.pc, 0x25);

    sim.StepInto();
    EXPECT_EQ(cpu.pc, 0x0B);
    EXPECT_EQ(cpu.callDepth, 1);
    EXPECT_TRUE(sim.IsRunning());  // the idle slice ends it at once
    EXPECT_EQ(runSlices(sim, 10), 1);
    EXPECT_EQ(cpu.pc, 0x0B);
    EXPECT_EQ(cpu.callDepth, 1);
    EXPECT_EQ(acc(), 0);
    EXPECT_EQ(r(7), 0);
}

TEST_F(PetrelSimRun, StepOverWithAPendingTimerInterruptRunsTheRoutineAndTheHeldInstruction)
{
    assemble(sim, kTimer);
    sim.Start();
    for (int i = 0; i < 3; ++i)
        sim.StepOver();
    ASSERT_EQ(cpu.pc, 0x25);

    sim.StepOver();
    EXPECT_TRUE(sim.IsRunning());
    runSlices(sim, 10);
    EXPECT_FALSE(sim.IsRunning());
    EXPECT_EQ(cpu.pc, 0x26);
    EXPECT_EQ(r(7), 1);
    EXPECT_EQ(acc(), 1);
    EXPECT_EQ(cpu.callDepth, 0);
}

// A command runs one burst of 100 steps, each idle slice one more; the
// self-jump's execution count is the number of steps.
TEST_F(PetrelSimRun, ABurstEndsAfterOneHundredSteps)
{
    const SourceFile source{kMain, {{"here:   SJMP here", {0x80, 0xFE}}}};
    assemble(sim, source);
    sim.Start();
    sim.Continue();
    EXPECT_EQ(sim.GetCodeCell(0).count, 100u);
    EXPECT_TRUE(sim.IsRunning());
    sim.RunSlice();
    sim.RunSlice();
    EXPECT_EQ(sim.GetCodeCell(0).count, 300u);
    sim.Break();
    sim.RunSlice();
    EXPECT_EQ(sim.GetCodeCell(0).count, 300u);
    EXPECT_FALSE(sim.IsRunning());
}

TEST_F(PetrelSimRun, CyclesRestartWithEachStepAndAddUpOverRuns)
{
    assemble(sim, kCalls);
    sim.Start();
    sim.StepInto();  // MOV A,#data: 1 cycle
    EXPECT_EQ(cpu.cycles, 1u);
    sim.StepOver();  // LCALL 2, MOV 1, LCALL 2, INC 1, RET 2, RET 2
    EXPECT_EQ(cpu.cycles, 10u);
    sim.RunToCursor(kMain, lineOf(kCalls, "done:"));  // INC A
    EXPECT_EQ(cpu.cycles, 11u);
    sim.StepInto();  // SJMP: 2
    EXPECT_EQ(cpu.cycles, 2u);
}

TEST_F(PetrelSimRun, RunToCursor)
{
    assemble(sim, kCalls);
    sim.Start();
    sim.RunToCursor(kMain, lineOf(kCalls, "leaf:"));
    EXPECT_EQ(cpu.pc, 0x10);
    EXPECT_FALSE(sim.IsRunning());

    // An unknown file or a line without code: nothing happens.
    sim.RunToCursor("/p/other.a51", lineOf(kCalls, "back:"));
    sim.RunToCursor(kMain, lineOf(kCalls, "        ORG 0"));
    sim.RunToCursor(kMain, 500);
    EXPECT_EQ(cpu.pc, 0x10);
    EXPECT_EQ(r(1), 0);
    EXPECT_FALSE(sim.IsRunning());

    // A line never reached runs until Break.
    sim.RunToCursor(kMain, lineOf(kCalls, "        ACALL leaf"));
    EXPECT_EQ(runSlices(sim, 20), 20);
    EXPECT_TRUE(sim.IsRunning());
    sim.Break();
    sim.RunSlice();
    EXPECT_FALSE(sim.IsRunning());
    EXPECT_EQ(cpu.pc, 6);
}

TEST_F(PetrelSimRun, TheMonitorBreakCallIsSteppedOverWithoutAPush)
{
    const SourceFile source{kMain,
                            {{"        LCALL break", {0x12, 0x00, 0x30}},
                             {"        INC A", {0x04}},
                             {"        ORG 30H", {}, 0x30},
                             {"break:  RET", {0x22}}}};
    assemble(sim, source);
    sim.SetMonitorBreak(true, 0x30);
    EXPECT_TRUE(sim.UsesMonitorBreak());
    sim.Start();
    sim.StepInto();
    EXPECT_EQ(cpu.pc, 3);
    EXPECT_EQ(cpu.direct[core51::SP], 0x07);
    EXPECT_EQ(cpu.cycles, 0u);

    sim.SetMonitorBreak(false, 0x30);
    sim.Start();
    sim.StepInto();
    EXPECT_EQ(cpu.pc, 0x30);
    EXPECT_EQ(cpu.direct[core51::SP], 0x09);
}

}  // namespace
}  // namespace petrel::testing
