// Register writes, memory helpers, messages, reset, breakpoints and counts.
#include "test_chip.h"

#include <gtest/gtest.h>

namespace core51::testing {
namespace {

TEST(Core51Registers, WritesToSfrsHaveTheirSideEffects)
{
    TestChip chip;
    // Bits 3 and 4 of PSW select the register bank, and a direct write must move the cached base
    // at once: 18H selects bank 3, whose R0 is at 18H.
    chip.cpu.WriteDirect(PSW, 0x18);
    EXPECT_EQ(chip.cpu.state().registerBankBase, 0x18);
    chip.cpu.WriteDirect(ACC, 0x07);
    // Writing ACC touches only bit 0 of PSW, so the bank bits survive: 18H becomes 19H because 07H
    // has three ones.
    EXPECT_EQ(chip.d(PSW), 0x19);  // odd number of ones
    chip.cpu.WriteDirect(SBUF, 0x41);
    EXPECT_EQ(chip.cpu.state().transmitPending, 1);
    EXPECT_EQ(chip.cpu.state().transmitByte, 0x41);
    chip.cpu.WriteDirect(P1, 0x5A);
    chip.cpu.WriteDirect(P3, 0xA5);
    chip.cpu.WriteDirect(0x30, 0x77);
    // The host sees port writes only, in order and by port number; the writes to SBUF and 30H add
    // no entry.
    EXPECT_EQ(chip.host.portWrites, (std::vector<std::pair<int, std::uint8_t>>{{1, 0x5A}, {3, 0xA5}}));
    // Neither address fits the 0 to FFH direct space. Both calls must return and leave P1 and 30H
    // as checked below.
    chip.cpu.WriteDirect(256, 1);
    chip.cpu.WriteDirect(-1, 1);
    // From 80H up, direct and indirect addressing reach different bytes: this lands in upper RAM,
    // so P1 keeps 5AH. Below 80H they share one byte, which is why 30H reads back 77H.
    chip.cpu.WriteIndirect(0x90, 0x12);
    EXPECT_EQ(chip.d(P1), 0x5A);
    EXPECT_EQ(chip.cpu.ReadIndirect(0x90), 0x12);
    EXPECT_EQ(chip.cpu.ReadIndirect(0x30), 0x77);
    EXPECT_EQ(chip.cpu.ReadIndirect(0x100), 0);
}

TEST(Core51Registers, ParityFollowsOnlyWritesOfAcc)
{
    TestChip chip;
    chip.load(0, {0x75, PSW, 0x01, 0x04});  // MOV PSW,#01H; INC A
    chip.step();
    EXPECT_EQ(chip.d(PSW), 0x01);  // A = 0, but the written P stays
    chip.step();
    EXPECT_EQ(chip.d(PSW), 0x01);  // A = 1: odd
    chip.cpu.WriteDirect(PSW, 0x00);
    // 03H has two ones, so P must stay 0 after the PSW write cleared it.
    chip.cpu.WriteDirect(ACC, 0x03);
    EXPECT_EQ(chip.d(PSW), 0x00);
}

TEST(Core51Registers, BitAndByteHelpers)
{
    // Below 80H the byte is 20H + bit / 8, so 7FH gives 2FH. From 80H the low three bits are
    // dropped, so D7H gives D0H.
    struct {
        int bit, byte;
    } addresses[] = {{0x00, 0x20}, {0x07, 0x20}, {0x08, 0x21}, {0x7F, 0x2F},
                     {0x80, 0x80}, {0x8F, 0x88}, {0xD7, 0xD0}, {0xFF, 0xF8}};
    for (auto [bit, byte] : addresses)
        EXPECT_EQ(Core::BitToByteAddress(bit), byte) << bit;
    EXPECT_EQ(Core::ToggleBit(0x00, 7), 0x80);
    EXPECT_EQ(Core::ToggleBit(0xFF, 0), 0xFE);
    // The second argument is the new bit state and the third the bit number. A nonzero state
    // counts as 1: 5 at bit 3 gives 08H, not 5 << 3 = 28H.
    EXPECT_EQ(Core::SetBitTo(0x00, 5, 3), 0x08);
    EXPECT_EQ(Core::SetBitTo(0xFF, 0, 3), 0xF7);
    EXPECT_EQ(StackLimitFor(0), 128);
    EXPECT_EQ(StackLimitFor(1), 256);
    EXPECT_EQ(StackLimitFor(2), 128);
    EXPECT_EQ(StackLimitFor(3), 256);
}

// Relative targets below 0, operand bytes past FFFFH and MOVC sums past
// FFFFH all wrap to 16 bits.
TEST(Core51Addresses, CodeAddressesWrapTo16Bits)
{
    TestChip chip;
    // The offset counts from the following instruction: 0002H - 4 wraps to FFFEH.
    chip.load(0x0000, {0x80, 0xFC});  // SJMP -4 from 0000H
    chip.step();
    EXPECT_EQ(chip.cpu.state().pc, 0xFFFE);

    // PC is already FFFEH from the jump, so the steps of this test chain without setting it. The
    // high target byte is at FFFFH and the low one wraps to 0000H, replacing the SJMP opcode that
    // has already run.
    chip.load(0xFFFE, {0x02, 0x12});  // LJMP whose low byte is at 0000H
    chip.code[0x0000] = 0x34;
    chip.step();
    EXPECT_EQ(chip.cpu.state().pc, 0x1234);

    chip.load(0x1234, {0x93});  // MOVC A,@A+DPTR with DPTR + A = 10001H
    chip.code[0x0001] = 0x5C;
    chip.cpu.WriteDirect(DPH, 0xFF);
    chip.cpu.WriteDirect(DPL, 0xFF);
    chip.cpu.WriteDirect(ACC, 0x02);
    chip.step();
    EXPECT_EQ(chip.d(ACC), 0x5C);
    // The second argument locates the offset byte within the instruction and the third is the
    // instruction's length: the byte at 0011H is added to 0012H.
    EXPECT_EQ(chip.cpu.RelativeTarget(0x0010, 1, 2), 0x0012 + static_cast<std::int8_t>(chip.code[0x0011]));
}

TEST(Core51Messages, ProgramCounterWrapIsReportedAndTheRunGoesOn)
{
    TestChip chip;
    chip.load(0x100, {0x02, 0xFF, 0xFF});  // LJMP 0FFFFH; NOP at FFFFH
    chip.load(0, {0x04});                  // INC A
    chip.cpu.state().pc = 0x100;
    chip.step(2);
    // PC is left at 10000H after the NOP. The wrap and its message belong to the next step, which
    // then runs INC A at 0000H and ends with PC = 1.
    EXPECT_EQ(chip.cpu.state().pc, 0x10000);
    EXPECT_TRUE(chip.host.messages.empty());
    chip.step();
    ASSERT_EQ(chip.host.messages.size(), 1u);
    EXPECT_EQ(chip.host.messages[0].first, MessageKind::ProgramCounterWrap);
    EXPECT_EQ(chip.host.messages[0].second, "Program counter wrapped around from 0xFFFF to 0x0000");
    EXPECT_EQ(chip.cpu.state().pc, 1);
    EXPECT_EQ(chip.d(ACC), 1);
}

TEST(Core51Messages, PushPastTheStackLimitIsReportedAndStored)
{
    TestChip chip;
    chip.host.stackLimit = StackLimitFor(0);
    chip.load(0x100, {0xC0, 0x30});  // PUSH 30H
    chip.cpu.state().pc = 0x100;
    // PUSH increments SP before storing, so 7FH makes it write at 80H, the first byte past a
    // 128-byte stack.
    chip.cpu.WriteDirect(SP, 0x7F);
    chip.cpu.WriteDirect(0x30, 0xAB);
    chip.step();
    ASSERT_EQ(chip.host.messages.size(), 1u);
    EXPECT_EQ(chip.host.messages[0].first, MessageKind::StackOverflow);
    EXPECT_EQ(chip.host.messages[0].second, "PUSH accessed unavialable memory (128) at addr: 256.");
    // The report does not cancel the store. The byte must be read indirectly, since direct address
    // 80H is P0.
    EXPECT_EQ(chip.cpu.ReadIndirect(0x80), 0xAB);
    EXPECT_EQ(chip.d(SP), 0x80);
    EXPECT_EQ(chip.cpu.state().highestStackPointer, 0x80);
}

TEST(Core51Messages, UndefinedOpcodeIsReportedAndSkipped)
{
    TestChip chip;
    chip.load(0x200, {0xA5});
    chip.cpu.state().pc = 0x200;
    chip.cpu.StepInstruction();
    ASSERT_EQ(chip.host.messages.size(), 1u);
    EXPECT_EQ(chip.host.messages[0].second, "Undefined instruction at address 512");
    EXPECT_EQ(chip.cpu.state().pc, 0x201);
    EXPECT_EQ(chip.cpu.state().cycles, 1u);
}

TEST(Core51Calls, MonitorBreakCallIsSkipped)
{
    TestChip chip;
    // An LCALL to exactly this address is stepped over: PC moves past its three bytes, but nothing
    // is pushed and no cycles or call depth are counted. The neighbouring target 1235H shows a
    // normal call.
    chip.host.monitorBreak = 0x1234;
    chip.load(0, {0x12, 0x12, 0x34, 0x12, 0x12, 0x35});  // LCALL 1234H; LCALL 1235H
    chip.cpu.StepInstruction();
    EXPECT_EQ(chip.cpu.state().pc, 3);
    EXPECT_EQ(chip.d(SP), 0x07);
    EXPECT_EQ(chip.cpu.state().cycles, 0u);
    EXPECT_EQ(chip.cpu.state().callDepth, 0);
    chip.cpu.StepInstruction();
    EXPECT_EQ(chip.cpu.state().pc, 0x1235);
    EXPECT_EQ(chip.d(SP), 0x09);
    EXPECT_EQ(chip.cpu.state().callDepth, 1);
}

TEST(Core51Reset, ResetSetsTheSfrsAndKeepsMemory)
{
    TestChip chip;
    auto &s = chip.cpu.state();
    // Filling the array directly avoids the side effects of WriteDirect, and 5AH differs from the
    // reset values checked below, so a register that reset misses shows up.
    for (int a = 0x80; a < 0x100; ++a)
        s.direct[a] = 0x5A;
    s.direct[0x30] = 0x11;
    s.upperRam[0x10] = 0x22;
    s.pc = 0x1234;
    s.cycles = 99;
    s.callDepth = 3;
    s.highestStackPointer = 0x40;
    s.lowPriorityInService = s.highPriorityInService = 1;
    s.transmitPending = 1;
    chip.cpu.ResetCpu();
    for (int sfr : {ACC, B,   PSW, DPL,    DPH,    IP,  IE,  TMOD, TCON, T2CON, TH0,
                    TL0, TH1, TL1, RCAP2L, RCAP2H, TL2, TH2, SCON, SBUF, PCON})
        EXPECT_EQ(s.direct[sfr], 0) << std::hex << sfr;
    EXPECT_EQ(s.direct[SP], 0x07);
    for (int port : {P0, P1, P2, P3})
        EXPECT_EQ(s.direct[port], 0xFF);
    EXPECT_EQ(s.direct[0xC9], 0x5A);  // no function: kept
    EXPECT_EQ(s.direct[0x30], 0x11);
    EXPECT_EQ(s.upperRam[0x10], 0x22);
    EXPECT_EQ(s.pc, 0);
    // The cycle count and call depth run on across a reset, while the stack high-water mark starts
    // again.
    EXPECT_EQ(s.cycles, 99u);
    EXPECT_EQ(s.callDepth, 3);
    EXPECT_EQ(s.highestStackPointer, 0);
    EXPECT_EQ(s.lowPriorityInService + s.highPriorityInService + s.transmitPending, 0);
    EXPECT_EQ(s.registerBankBase, 0);
}

TEST(Core51Run, BreakpointsStopARunAfterTheStep)
{
    TestChip chip;
    chip.load(0, {0x00, 0x00, 0x00, 0x80, 0xFB});  // NOP x3; SJMP 0
    chip.cpu.SetBreakpointBit(3);
    // The bitmap has one bit per code address: byte address / 8, bit address % 8. Address 3 is bit
    // 3 of byte 0, and FFFFH is bit 7 of byte 1FFFH.
    EXPECT_EQ(chip.cpu.state().breakpoints[0], 0x08);
    EXPECT_TRUE(chip.cpu.IsBreakpoint(3));
    EXPECT_FALSE(chip.cpu.IsBreakpoint(0x10003));
    // Run returns the number of steps taken. It stops with PC on the breakpoint, before the
    // instruction there has run.
    EXPECT_EQ(chip.cpu.Run(100), 3);
    EXPECT_EQ(chip.cpu.state().pc, 3);
    EXPECT_EQ(chip.cpu.Run(100), 4);  // leaves the breakpoint, loops back to it
    chip.cpu.ClearBreakpointBit(3);
    EXPECT_EQ(chip.cpu.Run(50), 50);
    chip.cpu.SetBreakpointBit(0xFFFF);
    EXPECT_EQ(chip.cpu.state().breakpoints[0x1FFF], 0x80);
    chip.cpu.ClearBreakpointBitmap();
    EXPECT_FALSE(chip.cpu.IsBreakpoint(0xFFFF));
}

TEST(Core51Run, ExecutionCountsCountInstructionsOnly)
{
    TestChip chip;
    chip.load(0, {0x00, 0x80, 0xFD});  // NOP; SJMP 0
    chip.load(0x0B, {0x32});           // RETI
    chip.step(4);
    EXPECT_EQ(chip.counts[0], 2u);
    EXPECT_EQ(chip.counts[1], 2u);
    // 82H sets EA and ET0, and 20H sets TF0, so a timer 0 interrupt is pending. One more
    // instruction still runs after the IE write before the entry to 0BH.
    chip.cpu.WriteDirect(IE, 0x82);
    chip.cpu.WriteDirect(TCON, 0x20);
    chip.step(2);  // NOP (after the IE write), then the entry
    EXPECT_EQ(chip.cpu.state().pc, 0x0B);
    EXPECT_EQ(chip.counts[1], 2u);  // the entry counted nothing
    EXPECT_EQ(chip.counts[0x0B], 0u);
}

}  // namespace
}  // namespace core51::testing
