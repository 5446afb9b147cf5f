// Run and step commands through the exported calls: each is answered by
// one stop report with the program counter it reached.
#include "chip_fixture.h"

#include <thread>

namespace vireo::testing {
namespace {

class Vireo8031RunControl : public ChipTest {};

struct Move {
    const char *what;
    void (*command)();
    unsigned pc;
};

void StepInto() { VIREO8031_StepInto(); }
void StepOver() { VIREO8031_StepOver(); }
void StepOut() { VIREO8031_StepOut(); }

TEST_F(Vireo8031RunControl, SessionStartAndStepIntoReportEveryProgramCounter)
{
    load("calls");
    VIREO8031_SetPC(0, 1);
    std::vector<unsigned> expected = {0x00};
    EXPECT_EQ(waitForReports(1), expected);
    for (unsigned pc : {0x03, 0x05, 0x20, 0x22, 0x08, 0x09, 0x30, 0x32, 0x20, 0x22, 0x35, 0x37, 0x0C, 0x0E, 0x0E}) {
        EXPECT_EQ(answer(StepInto), pc);
        expected.push_back(pc);
    }
    EXPECT_EQ(reports(), expected);
    EXPECT_EQ(VIREO8031_GetIDataMem(0x30), 0x4A);
    EXPECT_EQ(VIREO8031_GetSFR(0x81), 0x60);  // SP back where main left it
}

class Vireo8031Moves : public ChipTest {
public:
    void play(const std::vector<Move> &moves)
    {
        load("calls");
        for (const Move &m : moves)
            EXPECT_EQ(answer(m.command), m.pc) << m.what;
        EXPECT_EQ(reports().size(), moves.size());
    }
};

TEST_F(Vireo8031Moves, StepOverRunsCalledRoutinesToTheirReturn)
{
    play({{"plain instruction", StepOver, 0x03},
          {"plain instruction", StepOver, 0x05},
          {"LCALL twice", StepOver, 0x08},
          {"plain instruction", StepOver, 0x09},
          {"LCALL outer, which calls twice", StepOver, 0x0C},
          {"sjmp to itself", StepOver, 0x0E}});
    EXPECT_EQ(VIREO8031_GetIDataMem(0x30), 0x4A);
}

TEST_F(Vireo8031Moves, StepOutReturnsToTheCaller)
{
    play({{"into main", StepInto, 0x03},
          {"", StepInto, 0x05},
          {"into twice", StepInto, 0x20},
          {"out of twice", StepOut, 0x08},
          {"", StepInto, 0x09},
          {"into outer", StepInto, 0x30},
          {"past its push", StepInto, 0x32},
          {"out of outer, over its own call", StepOut, 0x0C}});
}

TEST_F(Vireo8031Moves, StepOutOfANestedRoutineStopsInItsCaller)
{
    play({{"", StepOver, 0x03},
          {"", StepOver, 0x05},
          {"", StepOver, 0x08},
          {"", StepInto, 0x09},
          {"into outer", StepInto, 0x30},
          {"", StepInto, 0x32},
          {"into twice from outer", StepInto, 0x20},
          {"out of twice", StepOut, 0x35},
          {"out of outer after its pop", StepOut, 0x0C}});
}

TEST_F(Vireo8031RunControl, BreakpointsStopRunsAndStepsOver)
{
    load("calls");
    VIREO8031_AddBP(0x20);
    EXPECT_EQ(answer(VIREO8031_RunToBreakpoint), 0x20u);  // from main
    EXPECT_EQ(answer(VIREO8031_RunToBreakpoint), 0x20u);  // from outer
    VIREO8031_ClearBP(0x20);
    VIREO8031_AddBP(0x0C);
    EXPECT_EQ(answer(VIREO8031_RunToBreakpoint), 0x0Cu);

    VIREO8031_SetPC(0x05, 0);
    VIREO8031_AddBP(0x20);
    EXPECT_EQ(answer(StepOver), 0x20u);  // a breakpoint inside the called routine
    EXPECT_EQ(answer(StepOut), 0x08u);
    EXPECT_EQ(answer([] { VIREO8031_RunToAddress(0x0E); }), 0x20u);  // the breakpoint comes first
    VIREO8031_ClearAllBP();
    EXPECT_EQ(answer([] { VIREO8031_RunToAddress(0x0C); }), 0x0Cu);
}

TEST_F(Vireo8031RunControl, ToggleBreakpointSaysWhetherItIsNowSet)
{
    load("calls");
    EXPECT_NE(VIREO8031_ToggleBP(0x20), 0);
    EXPECT_EQ(VIREO8031_ToggleBP(0x20), 0);
    EXPECT_NE(VIREO8031_ToggleBP(0x0C), 0);
    EXPECT_EQ(VIREO8031_ToggleBP(0x10000), 0);  // no such address
    EXPECT_EQ(answer(VIREO8031_RunToBreakpoint), 0x0Cu);
}

TEST_F(Vireo8031RunControl, RunSkipBreakpointsPassesThemUntilStopped)
{
    load("calls");
    VIREO8031_AddBP(0x20);
    VIREO8031_AddBP(0x0C);
    VIREO8031_RunSkipBreakpoints();
    EXPECT_TRUE(eventually([] { return VIREO8031_GetIDataMem(0x30) == 0x4A; }));
    VIREO8031_Stop();
    EXPECT_EQ(waitForReports(1), std::vector<unsigned>{0x0E});
    EXPECT_EQ(answer(StepInto), 0x0Eu);  // and no second report came for the run
    EXPECT_EQ(reports().size(), 2u);
}

TEST_F(Vireo8031RunControl, StopEndsAnEndlessLoopWithOneReport)
{
    load("calls");
    VIREO8031_Stop();  // nothing runs: nothing to report
    VIREO8031_RunToBreakpoint();
    EXPECT_TRUE(eventually([] { return VIREO8031_GetIDataMem(0x30) == 0x4A; }));
    VIREO8031_Stop();
    EXPECT_EQ(waitForReports(1), std::vector<unsigned>{0x0E});
    EXPECT_EQ(answer(StepInto), 0x0Eu);
    EXPECT_EQ(reports(), (std::vector<unsigned>{0x0E, 0x0E}));
}

// A run to the address the program counter is at takes a step first and
// stops when the program comes back: twice is called from main, then from
// outer, deeper on the stack.
TEST_F(Vireo8031RunControl, RunToTheCurrentAddressStopsWhenTheProgramComesBack)
{
    load("calls");
    VIREO8031_AddBP(0x20);
    EXPECT_EQ(answer(VIREO8031_RunToBreakpoint), 0x20u);
    EXPECT_EQ(VIREO8031_GetSFR(0x81), 0x62);
    VIREO8031_ClearBP(0x20);
    EXPECT_EQ(answer([] { VIREO8031_RunToAddress(0x20); }), 0x20u);
    EXPECT_EQ(VIREO8031_GetSFR(0x81), 0x65);
}

// Run to Breakpoint from the entry gives RunToAddress (entry) and then
// RunToBreakpoint at once: the window must get one report, the second
// command's, however the two meet the worker.
TEST_F(Vireo8031RunControl, RunToTheEntryThenToABreakpointGivesOneReport)
{
    load("calls");
    VIREO8031_AddBP(0x0E);
    for (int n = 0; n < 1000; ++n) {
        VIREO8031_Reset();
        router.clear();
        VIREO8031_RunToAddress(0x00);
        // The window's own work between the two calls, none to a little.
        for (int k = 0; k < n % 4; ++k)
            std::this_thread::yield();
        VIREO8031_RunToBreakpoint();
        ASSERT_EQ(waitForReports(1), std::vector<unsigned>{0x0E}) << "try " << n;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(reports().size(), 1u);
}

// Stop halts a run within 10 ms. Timing on a busy machine varies (two cores
// running four tests, one under a sanitizer, miss it one try in eight), so
// half the tries must keep the bound; a run that ignores Stop for long fails
// them all.
TEST_F(Vireo8031RunControl, StopHaltsARunWithinTenMilliseconds)
{
    using namespace std::chrono;
    load("calls");
    constexpr int kTries = 200;
    int late = 0;
    for (int n = 0; n < kTries; ++n) {
        router.clear();
        VIREO8031_RunSkipBreakpoints();
        std::this_thread::sleep_for(milliseconds(1));
        const auto before = steady_clock::now();
        VIREO8031_Stop();
        ASSERT_TRUE(router.waitForPosted(kStopped, 1, kPatience)) << "try " << n;
        if (steady_clock::now() - before > milliseconds(10))
            ++late;
    }
    EXPECT_LE(late, kTries / 2);
}

TEST_F(Vireo8031RunControl, ACommandGivenDuringARunTakesItsPlace)
{
    load("calls");
    VIREO8031_RunSkipBreakpoints();  // ends only by Stop: replaced, never reported
    VIREO8031_RunToAddress(0x0E);
    EXPECT_EQ(waitForReports(1), std::vector<unsigned>{0x0E});
    EXPECT_EQ(answer(StepInto), 0x0Eu);
    EXPECT_EQ(reports().size(), 2u);
}

TEST_F(Vireo8031RunControl, ResetDuringARunPostsNothingAndResetsTheChip)
{
    load("calls");
    VIREO8031_RunSkipBreakpoints();
    EXPECT_TRUE(eventually([] { return VIREO8031_GetSFR(0x81) == 0x60; }));
    VIREO8031_Reset();
    EXPECT_EQ(VIREO8031_GetSFR(0x81), 0x07);
    EXPECT_EQ(VIREO8031_GetSFR(0xE0), 0x00);
    // A report after the Reset could only be a wrong one: none may come.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(answer(StepInto), 0x03u);  // from address 0
}

TEST_F(Vireo8031RunControl, SwitchedOffTheChipTakesNoRunsOrCharacters)
{
    load("echo");
    VIREO8031_UnInit();
    VIREO8031_TtyChar('a');
    VIREO8031_StepInto();
    VIREO8031_SetPC(0, 1);
    VIREO8031_RunSkipBreakpoints();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(VIREO8031_GetSFR(0x98), 0x00);  // the program never ran
    ASSERT_EQ(VIREO8031_Init(), 1);
    EXPECT_EQ(answer([] { VIREO8031_RunToAddress(0x06); }), 0x06u);  // the receiver is on now
    EXPECT_EQ(answer(StepInto), 0x06u);                              // and still waits: 'a' was never taken
}

// Timer 0 interrupts after almost every instruction of the main loop.
TEST_F(Vireo8031RunControl, StepOverAndOutCarryOnThroughInterrupts)
{
    load("timer");
    EXPECT_EQ(answer([] { VIREO8031_RunToAddress(0x4E); }), 0x4Eu);
    for (unsigned pc : {0x50, 0x53, 0x55, 0x4E, 0x50})
        EXPECT_EQ(answer(StepOver), pc);
    EXPECT_GT(VIREO8031_GetIDataMem(0x50), 3);  // the interrupt routine ran meanwhile
    EXPECT_EQ(VIREO8031_GetIDataMem(0x51), 3);
    EXPECT_EQ(VIREO8031_GetIDataMem(0x52), 2);

    unsigned pc = 0;
    for (int n = 0; n < 10 && pc != 0x0B; ++n)
        pc = answer(StepInto);
    ASSERT_EQ(pc, 0x0Bu) << "no interrupt entry within ten steps";
    const unsigned sp = VIREO8031_GetSFR(0x81);
    const unsigned interrupted = VIREO8031_GetIDataMem(sp) << 8 | VIREO8031_GetIDataMem(sp - 1);
    EXPECT_EQ(answer(StepOut), interrupted);
    EXPECT_EQ(VIREO8031_GetSFR(0x81), sp - 2);
}

}  // namespace
}  // namespace vireo::testing
