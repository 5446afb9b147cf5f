// Run takes the same steps as ExecuteInstruction one at a time: random code
// that starts and stops timers, sends bytes, enables and enters interrupts,
// drives the pins and switches register banks, run both ways from the same
// state, with the same breakpoints and the same outside writes between runs.
#include "test_chip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <sstream>

namespace core51::testing {
namespace {

// Code bytes that reach what the core's run loop must watch: the SFRs and
// their bits, SETB/CLR/CPL/MOV direct, RETI, as often as random bytes.
constexpr std::uint8_t kLikely[] = {
    TCON, TMOD, TL0,  TH0,  TL1,  TH1,  IE,   IP,   SCON, SBUF, P1,   P3,   PSW,  T2CON, SP, ACC,  // SFRs
    0x8C, 0x8E, 0x8D, 0x8F, 0x88, 0x8A, 0xAF, 0xAC, 0xA9, 0xA8, 0xAB, 0xAD, 0xBA, 0xB9,  // TR/TF/IT, EA/ES/ET/EX
    0x98, 0x99, 0x9C, 0xB2, 0xB3, 0xB4, 0xB5, 0x91, 0xCA, 0xCF, 0xD3, 0xD4,              // RI TI REN, pins, TR2 TF2, RS
    0xD2, 0xC2, 0xB2, 0x75, 0xF5, 0x85, 0x32, 0x00, 0x00, 0x00,                          // SETB CLR CPL MOV, RETI, NOPs
};

constexpr int kSfrs[] = {TCON, TMOD, IE, IP, SCON, P1, P3, PSW, T2CON};

struct Chip {
    explicit Chip(bool counting) : cpu({code.data(), xram.data(), counting ? counts.data() : nullptr}, host) {}
    std::vector<std::uint8_t> code = std::vector<std::uint8_t>(kMemorySize);
    std::vector<std::uint8_t> xram = std::vector<std::uint8_t>(kMemorySize);
    std::vector<std::uint32_t> counts = std::vector<std::uint32_t>(kMemorySize);
    RecordingHost host;
    Core cpu;

    // What Run(maxSteps) does, one ExecuteInstruction at a time.
    int stepwise(int maxSteps)
    {
        for (int n = 1; n <= maxSteps; ++n) {
            cpu.ExecuteInstruction();
            if (cpu.IsBreakpoint(cpu.state().pc))
                return n;
        }
        return maxSteps < 0 ? 0 : maxSteps;
    }
};

std::string describe(const Chip &chip)
{
    const CpuState &s = chip.cpu.state();
    std::ostringstream out;
    out << "pc " << s.pc << " bank " << int(s.registerBankBase) << " maxSP " << s.highestStackPointer << " cycles "
        << s.cycles << " inService " << int(s.lowPriorityInService) << int(s.highPriorityInService) << " previous "
        << int(s.previousP1) << ',' << int(s.previousP3) << " sampled " << int(s.sampledP3) << ',' << int(s.sampledTcon)
        << " transmit " << int(s.transmitPending) << ',' << s.transmitCountdown << ',' << int(s.transmitByte)
        << " receive " << int(s.receiveHeld) << ',' << int(s.receivedByte) << " depth " << s.callDepth << " taken "
        << s.interruptTaken << " hold " << int(s.interruptHold) << "\ndirect";
    for (int b : s.direct)
        out << ' ' << b;
    out << "\nupper";
    for (int b : s.upperRam)
        out << ' ' << b;
    out << "\nmessages " << chip.host.messages.size() << " sent " << chip.host.transmitted.size() << " port writes "
        << chip.host.portWrites.size();
    for (const auto &[port, value] : chip.host.portWrites)
        out << ' ' << port << ':' << int(value);
    return out.str();
}

TEST(Core51Run, RunTakesTheStepsOfExecuteInstruction)
{
    int entries = 0, transmitted = 0;
    for (std::uint32_t seed = 1; seed <= 120; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        const auto byte = [&] {
            return static_cast<std::uint8_t>(pick(0, 1) ? pick(0, 255) : kLikely[pick(0, std::size(kLikely) - 1)]);
        };
        const bool counting = seed % 2 == 0;
        auto run = std::make_unique<Chip>(counting), steps = std::make_unique<Chip>(counting);
        for (Chip *chip : {run.get(), steps.get()}) {
            chip->host.stackLimit = seed % 3 == 0 ? 128 : 256;
            if (seed % 5 == 0)
                chip->host.monitorBreak = 0x1234;
        }
        std::generate(run->code.begin(), run->code.end(), byte);
        steps->code = run->code;
        CpuState start = run->cpu.state();
        for (int a = 0; a < 256; ++a)
            start.direct[a] = pick(0, 3) ? byte() : 0;
        start.pc = seed % 7 == 0 ? pick(0xFFF0, 0xFFFF) : pick(0, 0xFFFF);
        for (int k = 0; k < 20; ++k)
            start.breakpoints[pick(0, 8191)] = static_cast<std::uint8_t>(1u << pick(0, 7));
        run->cpu.state() = start;
        steps->cpu.state() = start;

        for (int round = 0; round < 40; ++round) {
            const int maxSteps = pick(-1, 400);
            ASSERT_EQ(run->cpu.Run(maxSteps), steps->stepwise(maxSteps)) << round;
            ASSERT_EQ(describe(*run), describe(*steps)) << round;
            ASSERT_EQ(run->xram, steps->xram) << round;
            ASSERT_EQ(run->counts, steps->counts) << round;
            // What a user or the board link does between runs, on both.
            const int address = pick(0, 1) ? 0x80 + pick(0, 127) : kSfrs[pick(0, std::size(kSfrs) - 1)];
            const std::uint8_t value = byte();
            switch (pick(0, 5)) {
            case 0:
                run->cpu.WriteDirect(address, value);
                steps->cpu.WriteDirect(address, value);
                break;
            case 1:  // a view's plain write: no side effect
                run->cpu.state().direct[address] = value;
                steps->cpu.state().direct[address] = value;
                break;
            case 2: ASSERT_EQ(run->cpu.ReceiveByte(value), steps->cpu.ReceiveByte(value)); break;
            default: break;
            }
        }
        entries += run->cpu.state().interruptTaken;
        transmitted += !run->host.transmitted.empty();
    }
    // The programs reached what the loop must watch.
    EXPECT_GT(entries, 10);
    EXPECT_GT(transmitted, 10);
}

// Programs that run quietly, then start a timer, enable its interrupt,
// return from it, send a byte and wait for it, and go quiet again, run in
// slices of several sizes with breakpoints inside and outside the handlers.
TEST(Core51Run, ProgramsThatLeaveAndReenterTheQuietStateRunAsStepped)
{
    struct Program {
        const char *name;
        std::vector<std::pair<int, std::vector<std::uint8_t>>> pieces;  // address, bytes
        std::uint8_t sent;                                              // the first byte sent
    };
    // clang-format off
    const Program programs[] = {
        {"timer 0 interrupt, then polled transmission",
         {{0x0000, {0x02, 0x00, 0x30}},  // LJMP 0030H
          {0x000B, {0x0F, 0x32}},        // INC R7; RETI
          {0x0030,
           {0x78, 0x00,                    // MOV R0,#0
            0xD8, 0xFE,                    // DJNZ R0,$        (quiet)
            0x75, 0x89, 0x02,              // MOV TMOD,#02H
            0x75, 0x8C, 0xF0,              // MOV TH0,#0F0H
            0xD2, 0x8C,                    // SETB TR0         (a timer runs)
            0xD8, 0xFE,                    // DJNZ R0,$
            0xD2, 0xA9,                    // SETB ET0
            0xD2, 0xAF,                    // SETB EA          (entries, RETIs)
            0xD8, 0xFE,                    // DJNZ R0,$
            0xC2, 0x8C,                    // CLR TR0
            0x75, 0x99, 0x41,              // MOV SBUF,#41H    (a byte is sent)
            0x30, 0x99, 0xFD,              // JNB TI,$
            0xC2, 0x99,                    // CLR TI
            0xD8, 0xFE,                    // DJNZ R0,$        (quiet again)
            0x80, 0xDE}}},                 // SJMP 0030H
         0x41},
        {"serial interrupt, register banks, external request",
         {{0x0000, {0x02, 0x00, 0x30}},        // LJMP 0030H
          {0x0023, {0xC2, 0x99, 0x0E, 0x32}},  // CLR TI; INC R6; RETI
          {0x0030,
           {0xD2, 0x99,        // SETB TI          (pending before it is enabled)
            0x75, 0xA8, 0x90,  // MOV IE,#90H      (EA, ES)
            0x78, 0x40,        // MOV R0,#40H
            0xD8, 0xFE,        // DJNZ R0,$        (quiet, interrupts on)
            0x75, 0x99, 0x5A,  // MOV SBUF,#5AH    (entered when sent)
            0xD8, 0xFE,        // DJNZ R0,$
            0xD2, 0xD3,        // SETB RS0         (bank 1)
            0x7F, 0x10,        // MOV R7,#10H
            0xDF, 0xFE,        // DJNZ R7,$
            0xC2, 0xD3,        // CLR RS0
            0xC2, 0xB2,        // CLR P3.2         (INT0 low: IE0, not enabled)
            0xD2, 0xB2,        // SETB P3.2
            0xC2, 0x89,        // CLR IE0
            0x80, 0xE2}}},     // SJMP 0030H
         0x5A},
    };
    // clang-format on
    for (const Program &program : programs) {
        SCOPED_TRACE(program.name);
        for (const int slice : {1, 3, 64, 1000, 100000}) {
            SCOPED_TRACE(slice);
            auto run = std::make_unique<Chip>(true), steps = std::make_unique<Chip>(true);
            for (Chip *chip : {run.get(), steps.get()}) {
                for (const auto &[address, bytes] : program.pieces)
                    std::copy(bytes.begin(), bytes.end(), chip->code.begin() + address);
                chip->cpu.SetBreakpointBit(0x0C);  // the first program's RETI
                chip->cpu.SetBreakpointBit(0x3E);  // after each one's second loop
            }
            for (int taken = 0; taken < 5000;) {
                const int n = run->cpu.Run(slice);
                ASSERT_EQ(n, steps->stepwise(slice)) << taken;
                ASSERT_EQ(describe(*run), describe(*steps)) << taken;
                taken += n;
            }
            EXPECT_EQ(run->counts, steps->counts);
            EXPECT_GT(run->cpu.state().cycles, 5000u);
            EXPECT_GT(run->cpu.state().direct[7] + run->cpu.state().direct[6], 1);  // handlers ran
            ASSERT_FALSE(run->host.transmitted.empty());
            EXPECT_EQ(run->host.transmitted.front(), program.sent);
        }
    }
}

// A monitor break call takes no cycles: a running timer does not count, not
// even to drop the bits of TL0 above the five that mode 0 counts.
TEST(Core51Run, MonitorBreakCallLeavesARunningTimerAsItStands)
{
    TestChip chip;
    chip.host.monitorBreak = 0x1234;
    chip.load(0, {0x00, 0x12, 0x12, 0x34, 0x80, 0xFE});  // NOP; LCALL 1234H; SJMP $
    chip.cpu.WriteDirect(TCON, tcon::TR0);               // mode 0
    EXPECT_EQ(chip.cpu.Run(1), 1);
    chip.cpu.WriteDirect(TL0, 0xE5);  // as a user sets it in a view
    EXPECT_EQ(chip.cpu.Run(1), 1);
    EXPECT_EQ(chip.cpu.state().pc, 4);
    EXPECT_EQ(chip.d(TL0), 0xE5);
    chip.cpu.Run(1);  // SJMP $, two cycles
    EXPECT_EQ(chip.d(TL0), 0x07);
}

}  // namespace
}  // namespace core51::testing
