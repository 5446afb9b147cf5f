// Interrupt requests, priorities, entry and return.
#include "test_chip.h"

#include <gtest/gtest.h>

namespace core51::testing {
namespace {

// A chip running NOPs at 0100H with RETI at every vector.
struct IrqChip : TestChip {
    IrqChip()
    {
        for (int v : {0x03, 0x0B, 0x13, 0x1B, 0x23, 0x2B})
            code[v] = 0x32;
        cpu.state().pc = 0x100;
    }
};

TEST(Core51Interrupts, TimerOverflowIsEnteredAndReturnedFrom)
{
    IrqChip chip;
    chip.d(IE) = 0x82;
    chip.d(TCON) = 0x20;
    chip.cpu.StepInstruction();
    const auto &s = chip.cpu.state();
    EXPECT_EQ(s.pc, 0x0B);
    EXPECT_EQ(s.interruptTaken, 1);
    EXPECT_EQ(chip.d(TCON) & 0x20, 0);
    EXPECT_EQ(chip.d(SP), 0x09);
    EXPECT_EQ(chip.d(0x08), 0x00);
    EXPECT_EQ(chip.d(0x09), 0x01);
    EXPECT_EQ(s.callDepth, 1);
    EXPECT_EQ(s.lowPriorityInService, 1);
    EXPECT_EQ(s.cycles, 2u);  // the hardware call
    EXPECT_EQ(chip.counts[0x100], 0u);
    chip.step();  // RETI
    EXPECT_EQ(s.pc, 0x100);
    EXPECT_EQ(s.callDepth, 0);
    EXPECT_EQ(s.lowPriorityInService, 0);
    chip.step();
    EXPECT_EQ(s.pc, 0x101);
    EXPECT_EQ(chip.counts[0x100], 1u);
}

// After RETI, and after a write of IE or IP, one more instruction runs first.
TEST(Core51Interrupts, OneInstructionRunsAfterRetiAndIeOrIpWrites)
{
    {
        IrqChip chip;  // RETI with the request still pending
        chip.d(IE) = 0x82;
        chip.d(TCON) = 0x20;
        chip.step();  // entry
        chip.d(TCON) = 0x20;
        chip.step();  // RETI
        chip.step();
        EXPECT_EQ(chip.cpu.state().pc, 0x101);
        chip.step();
        EXPECT_EQ(chip.cpu.state().pc, 0x0B);
    }
    {
        IrqChip chip;  // SETB EA with a request pending
        chip.load(0x100, {0xD2, 0xAF});
        chip.d(IE) = 0x02;
        chip.d(TCON) = 0x20;
        chip.step(2);
        EXPECT_EQ(chip.cpu.state().pc, 0x103);
        chip.step();
        EXPECT_EQ(chip.cpu.state().pc, 0x0B);
    }
    {
        IrqChip chip;  // MOV IP,#02H lifts a waiting TF0 above the running routine
        chip.load(0x100, {0x75, IP, 0x02});
        chip.d(IE) = 0x82;
        chip.d(TCON) = 0x20;
        chip.cpu.state().lowPriorityInService = 1;
        chip.step(2);
        EXPECT_EQ(chip.cpu.state().pc, 0x104);
        chip.step();
        EXPECT_EQ(chip.cpu.state().pc, 0x0B);
        EXPECT_EQ(chip.cpu.state().highPriorityInService, 1);
    }
}

// Sources of one level in the chip's polling order; high before low.
TEST(Core51Interrupts, PendingSourcesAreTakenInPollingOrder)
{
    IrqChip chip;
    chip.d(IE) = 0xBF;
    chip.d(TCON) = 0xAF;   // TF1, TF0, IE1, IE0, edge-triggered
    chip.d(SCON) = 0x02;   // TI
    chip.d(T2CON) = 0x80;  // TF2
    for (int vector : {0x03, 0x0B, 0x13, 0x1B, 0x23, 0x2B}) {
        chip.cpu.state().pc = 0x100;
        chip.cpu.state().lowPriorityInService = 0;
        chip.step();
        ASSERT_EQ(chip.cpu.state().pc, vector);
        if (vector == 0x23)
            chip.d(SCON) = 0;  // the routine's own job
    }

    IrqChip prio;
    prio.d(IE) = 0x83;
    prio.d(IP) = 0x02;
    prio.d(TCON) = 0x23;  // TF0 (high) and IE0 (low)
    prio.step();
    EXPECT_EQ(prio.cpu.state().pc, 0x0B);
    EXPECT_EQ(prio.cpu.state().highPriorityInService, 1);
}

TEST(Core51Interrupts, NestingFollowsThePriorityLevels)
{
    IrqChip low;  // a low routine is interrupted by a high source
    low.d(IE) = 0x82;
    low.d(IP) = 0x02;
    low.d(TCON) = 0x20;
    low.cpu.state().lowPriorityInService = 1;
    low.step();
    EXPECT_EQ(low.cpu.state().pc, 0x0B);
    EXPECT_EQ(low.cpu.state().highPriorityInService, 1);
    low.step();  // RETI leaves the high level only
    EXPECT_EQ(low.cpu.state().lowPriorityInService, 1);
    EXPECT_EQ(low.cpu.state().highPriorityInService, 0);

    IrqChip high;  // a high routine is interrupted by nothing
    high.d(IE) = 0x88;
    high.d(IP) = 0x08;
    high.d(TCON) = 0x80;
    high.cpu.state().highPriorityInService = 1;
    high.step();
    EXPECT_EQ(high.cpu.state().pc, 0x101);

    IrqChip beforeReti;  // nothing is entered right before a RETI
    beforeReti.load(0x100, {0x32});
    beforeReti.d(0x08) = 0x34;
    beforeReti.d(0x09) = 0x12;
    beforeReti.d(SP) = 0x09;
    beforeReti.d(IE) = 0x82;
    beforeReti.d(IP) = 0x02;
    beforeReti.d(TCON) = 0x20;
    beforeReti.cpu.state().lowPriorityInService = 1;
    beforeReti.step();
    EXPECT_EQ(beforeReti.cpu.state().pc, 0x1234);
}

// The requests are TCON's IE0/IE1: latched by a falling edge in edge mode
// (from outside or from the program) until entry, following the pin in
// level mode, and settable by the program.
TEST(Core51Interrupts, ExternalRequestsAreTheTconFlags)
{
    IrqChip edge;
    edge.d(TCON) = 0x01;  // IT0
    edge.d(P3) = 0xFB;    // the pin falls between two instructions
    edge.step();
    EXPECT_EQ(edge.d(TCON), 0x03);
    edge.d(P3) = 0xFF;  // and rises again: the request stays
    edge.step();
    EXPECT_EQ(edge.d(TCON), 0x03);
    edge.d(IE) = 0x81;
    edge.step();
    EXPECT_EQ(edge.cpu.state().pc, 0x03);
    EXPECT_EQ(edge.d(TCON), 0x01);  // cleared on entry

    IrqChip level;
    level.d(P3) = 0xF7;  // INT1 low
    level.step();
    EXPECT_EQ(level.d(TCON), 0x08);
    level.d(P3) = 0xFF;
    level.step();
    EXPECT_EQ(level.d(TCON), 0x00);
    level.d(P3) = 0xF7;
    level.d(IE) = 0x84;
    level.step();
    EXPECT_EQ(level.cpu.state().pc, 0x13);
    EXPECT_EQ(level.d(TCON), 0x08);  // the pin is still low

    IrqChip program;  // SETB IE0; CLR P3.3 (INT1 edge)
    program.load(0x100, {0xD2, 0x89, 0xC2, 0xB3, 0x00});
    program.d(TCON) = 0x05;
    program.d(IE) = 0x85;
    program.step();
    EXPECT_EQ(program.d(TCON), 0x07);
    program.step();
    EXPECT_EQ(program.cpu.state().pc, 0x03);
    program.cpu.state().pc = 0x102;
    program.cpu.state().lowPriorityInService = 0;
    program.step();
    EXPECT_EQ(program.d(TCON), 0x0D);
    program.step();
    EXPECT_EQ(program.cpu.state().pc, 0x13);
}

}  // namespace
}  // namespace core51::testing
