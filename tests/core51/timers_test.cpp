// Timers 0-2 and the serial port, on a chip running NOPs (one cycle each).
#include "test_chip.h"

#include <gtest/gtest.h>

namespace core51::testing {
namespace {

TEST(Core51Timers, Mode2ReloadsEveryHundredCycles)
{
    TestChip chip;
    chip.d(TMOD) = 0x02;
    chip.d(TH0) = chip.d(TL0) = 0x9C;
    chip.d(TCON) = 0x10;
    for (int period = 0; period < 2; ++period) {
        chip.step(99);
        EXPECT_EQ(chip.d(TCON) & 0x20, 0);
        chip.step();
        EXPECT_EQ(chip.d(TCON) & 0x20, 0x20);
        EXPECT_EQ(chip.d(TL0), 0x9C);
        chip.d(TCON) &= ~0x20;
    }
}

TEST(Core51Timers, Modes0And1OverflowIntoTheFlag)
{
    struct Case {
        int tmod, th, tl, cycles, th2, tl2;
        bool overflow;
    } cases[] = {
        {0x00, 0xFF, 0x1F, 1, 0x00, 0x00, true},  // 13 bits
        {0x00, 0x12, 0x1E, 1, 0x12, 0x1F, false}, {0x00, 0x12, 0x1F, 1, 0x13, 0x00, false},
        {0x01, 0xFF, 0xFE, 2, 0x00, 0x00, true},                                            // 16 bits
        {0x01, 0x12, 0xFF, 4, 0x13, 0x03, false}, {0x02, 0xFF, 0xFF, 4, 0xFF, 0xFF, true},  // reload FFH: every cycle
    };
    for (const Case &c : cases) {
        TestChip chip;
        chip.load(0, {c.cycles == 1 ? 0x00 : c.cycles == 2 ? 0xA3 : 0xA4});  // NOP, INC DPTR, MUL AB
        chip.d(TMOD) = static_cast<std::uint8_t>(c.tmod);
        chip.d(TH0) = static_cast<std::uint8_t>(c.th);
        chip.d(TL0) = static_cast<std::uint8_t>(c.tl);
        chip.d(TCON) = 0x10;
        chip.step();
        EXPECT_EQ(chip.d(TH0), c.th2) << c.tmod << " " << c.tl;
        EXPECT_EQ(chip.d(TL0), c.tl2) << c.tmod << " " << c.tl;
        EXPECT_EQ((chip.d(TCON) & 0x20) != 0, c.overflow) << c.tmod << " " << c.tl;
    }
}

// In mode 3 TH0 runs on TR1 and owns TF1; timer 1 counts on without it.
TEST(Core51Timers, Mode3LendsTf1ToTh0)
{
    TestChip chip;
    chip.d(TMOD) = 0x13;  // timer 1 mode 1, timer 0 mode 3
    chip.d(TL0) = 0xFF;
    chip.d(TH0) = 0x10;
    chip.d(TL1) = chip.d(TH1) = 0xFF;
    chip.d(TCON) = 0x50;  // TR1, TR0
    chip.step();
    EXPECT_EQ(chip.d(TL0), 0x00);
    EXPECT_EQ(chip.d(TH0), 0x11);
    EXPECT_EQ(chip.d(TL1), 0x00);
    EXPECT_EQ(chip.d(TH1), 0x00);
    EXPECT_EQ(chip.d(TCON), 0x70);  // TF0 from TL0, no TF1 from timer 1
    chip.d(TH0) = 0xFF;
    chip.step();
    EXPECT_EQ(chip.d(TCON) & 0x80, 0x80);

    chip.d(TMOD) = 0x30;  // timer 1 in its mode 3 stops
    chip.d(TL1) = 0x40;
    chip.step();
    EXPECT_EQ(chip.d(TL1), 0x40);
}

TEST(Core51Timers, CounterInputsAndGateFollowThePins)
{
    TestChip chip;
    chip.load(0, {0x63, P3, 0x10, 0x63, P3, 0x10});  // XRL P3,#10H twice
    chip.d(TMOD) = 0x05;                             // timer 0 counter, mode 1
    chip.d(TCON) = 0x10;
    chip.step();
    EXPECT_EQ(chip.d(TL0), 1);  // the program's falling edge
    chip.step();
    EXPECT_EQ(chip.d(TL0), 1);  // a rising one
    chip.d(P3) = 0xEF;          // a falling edge from outside
    chip.step();
    EXPECT_EQ(chip.d(TL0), 2);

    TestChip gated;
    gated.d(TMOD) = 0x09;  // GATE0, mode 1
    gated.d(TCON) = 0x10;
    gated.d(P3) = 0xFB;  // INT0 low: stopped
    gated.step(3);
    EXPECT_EQ(gated.d(TL0), 0);
    gated.d(P3) = 0xFF;
    gated.step(3);
    EXPECT_EQ(gated.d(TL0), 3);
}

TEST(Core51Timers, Timer2CapturesOnT2exEdge)
{
    TestChip chip;
    chip.d(TH2) = 0x12;
    chip.d(TL2) = 0x34;
    chip.d(T2CON) = 0x0D;  // EXEN2, TR2, capture
    chip.d(P1) = 0xFD;     // T2EX falls
    chip.step();
    EXPECT_EQ(chip.d(RCAP2H), 0x12);
    EXPECT_EQ(chip.d(RCAP2L), 0x34);
    EXPECT_EQ(chip.d(TL2), 0x35);
    EXPECT_EQ(chip.d(T2CON), 0x4D);
    chip.d(TH2) = chip.d(TL2) = 0xFF;
    chip.step();
    EXPECT_EQ(chip.d(TH2), 0x00);  // capture mode wraps
    EXPECT_EQ(chip.d(T2CON) & 0x80, 0x80);
}

// Reload mode loads RCAP2 on overflow and once per T2EX edge.
TEST(Core51Timers, Timer2ReloadsOnOverflowAndOncePerEdge)
{
    TestChip chip;
    chip.d(RCAP2H) = 0xFF;
    chip.d(RCAP2L) = 0xF0;
    chip.d(TH2) = chip.d(TL2) = 0xFF;
    chip.d(T2CON) = 0x04;
    chip.step();
    EXPECT_EQ(chip.d(TH2), 0xFF);
    EXPECT_EQ(chip.d(TL2), 0xF0);
    EXPECT_EQ(chip.d(T2CON), 0x84);

    TestChip edge;
    edge.d(RCAP2H) = 0x56;
    edge.d(RCAP2L) = 0x78;
    edge.d(TH2) = 0x12;
    edge.d(T2CON) = 0x0C;  // EXEN2, TR2, reload
    edge.d(P1) = 0xFD;
    edge.step();
    EXPECT_EQ(edge.d(TH2), 0x56);
    EXPECT_EQ(edge.d(TL2), 0x79);
    EXPECT_EQ(edge.d(T2CON), 0x4C);
    edge.step(2);
    EXPECT_EQ(edge.d(TL2), 0x7B);  // EXF2 still set: no further reload

    TestChip baud;  // RCLK or TCLK: timer 2 is the baud generator, not counted
    baud.d(T2CON) = 0x34;
    baud.step();
    EXPECT_EQ(baud.d(TL2), 0);
}

// TI comes when the countdown has run out, whatever the interrupt enables.
TEST(Core51Serial, TransmissionCompletesWithAndWithoutInterrupt)
{
    TestChip polled;
    polled.load(0, {0x75, SBUF, 0x41});  // MOV SBUF,#41H, then NOPs
    polled.step(11);
    EXPECT_EQ(polled.d(SCON) & 0x02, 0x02);
    EXPECT_EQ(polled.host.transmitted, std::vector<std::uint8_t>{0x41});

    TestChip irq;
    irq.load(0, {0x75, SBUF, 0x41});
    irq.d(IE) = 0x90;
    irq.step(10);
    EXPECT_EQ(irq.d(SCON) & 0x02, 0);
    irq.step();
    EXPECT_EQ(irq.d(SCON) & 0x02, 0x02);
    EXPECT_EQ(irq.cpu.state().pc, 0x23);
    EXPECT_EQ(irq.host.transmitted, std::vector<std::uint8_t>{0x41});
}

TEST(Core51Serial, ReceivedBytesWaitForTheReceiver)
{
    TestChip chip;
    EXPECT_FALSE(chip.cpu.ReceiveByte('a'));  // REN clear
    chip.d(SCON) = 0x50;
    EXPECT_TRUE(chip.cpu.ReceiveByte('a'));
    EXPECT_EQ(chip.d(SBUF), 'a');
    EXPECT_EQ(chip.d(SCON), 0x51);
    EXPECT_FALSE(chip.cpu.ReceiveByte('b'));  // RI still set
    EXPECT_EQ(chip.d(SBUF), 'a');
    EXPECT_EQ(chip.cpu.state().transmitPending, 0);
}

TEST(Core51Serial, SendingKeepsAnUnreadReceivedByte)
{
    TestChip chip;
    chip.d(SCON) = 0x50;
    // MOV SBUF,#'x' twice: once while 'a' is unread, once after RI is cleared.
    chip.load(0, {0x75, SBUF, 'x', 0xC2, 0x98, 0x75, SBUF, 'y'});
    ASSERT_TRUE(chip.cpu.ReceiveByte('a'));
    chip.step();
    EXPECT_EQ(chip.d(SBUF), 'a');
    EXPECT_EQ(chip.cpu.state().transmitByte, 'x');
    chip.step(2);  // CLR RI; MOV SBUF,#'y'
    EXPECT_EQ(chip.d(SBUF), 'y');
}

}  // namespace
}  // namespace core51::testing
