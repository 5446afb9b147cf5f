/*
 * Steps the core through a program in groups, copies the visible state after each group, and
 * compares these copies with the steps of an s51 run. runCore comes first: the probe addresses it
 * returns have to be handed to s51 in the same order, since compareRuns matches external RAM
 * values by index alone. The masks that compareRuns applies are built from the states of both
 * sides.
 */
#include "lockstep.h"

#include "core51/core51.h"
#include "isa51/isa51.h"

#include <algorithm>
#include <cstdio>

namespace core51::testing {

namespace {

// Would the next step of this state enter an interrupt? Tried on a copy
// whose external RAM writes go to scratch.
bool wouldEnterInterrupt(const std::vector<std::uint8_t> &code, const CpuState &state)
{
    // Kept between calls so that 64 KB need not be allocated for each probe. Old bytes may remain
    // in it, but of the probe's result only interruptTaken is used.
    static thread_local std::vector<std::uint8_t> scratch(kMemorySize);
    Host quiet;
    Core probe({code.data(), scratch.data(), nullptr}, quiet);
    probe.state() = state;
    // An entry noted in the copied state would otherwise be taken for one made by the probe.
    probe.state().interruptTaken = 0;
    probe.ExecuteInstruction();
    return probe.state().interruptTaken != 0;
}

S51Step snapshot(const Core &cpu)
{
    S51Step s;
    const CpuState &st = cpu.state();
    s.pc = st.pc;
    // Indirect reads reach the upper 128 bytes of RAM; direct addresses from 80H up are the SFRs,
    // which are copied separately below. The cycle count is left for the caller to fill in.
    for (int a = 0; a < 256; ++a)
        s.iram[a] = cpu.ReadIndirect(a);
    std::copy_n(st.direct.begin() + 0x80, 128, s.sfr.begin());
    return s;
}

std::string hex(int v, int width = 2)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*X", width, v);
    return buf;
}

std::string describe(const std::vector<std::uint8_t> &code, int pc)
{
    const auto &e = isa51::entry(code[pc]);
    std::string text = hex(pc, 4) + ": " + std::string(isa51::mnemonicName(e.mnemonic));
    // The mask wraps an instruction that starts near FFFFH round to address 0.
    for (int k = 0; k < e.length; ++k)
        text += " " + hex(code[(pc + k) & 0xFFFF]);
    return text;
}

// SFR bits not compared after a step: the counts and overflow flags of a
// timer that runs before or after it.
void maskRunningTimers(const S51Step &st, std::array<std::uint8_t, 128> &mask)
{
    auto sfr = [&](int a) { return st.sfr[a - 0x80]; };
    // Only ever clears mask bits, so calls for several states add up: what one of them hides stays
    // hidden.
    auto hide = [&](int a, std::uint8_t bits = 0xFF) { mask[a - 0x80] &= static_cast<std::uint8_t>(~bits); };
    // In mode 3 timer 0 splits: TL0 counts under TR0, while TH0 counts under TR1 and sets TF1. TH0
    // is therefore hidden along with whichever run bit drives it.
    const bool tr0 = sfr(TCON) & 0x10, tr1 = sfr(TCON) & 0x40, mode3 = (sfr(TMOD) & 3) == 3;
    if (tr0) {
        hide(TL0);
        hide(TCON, 0x20);
        if (!mode3)
            hide(TH0);
    }
    if (tr1) {
        hide(TL1);
        hide(TH1);
        hide(TCON, 0x80);
        if (mode3)
            hide(TH0);
    }
    if (sfr(T2CON) & 0x04) {
        // The reload registers are hidden too, because in capture mode timer 2 copies its count
        // into them.
        for (int a : {TL2, TH2, RCAP2L, RCAP2H})
            hide(a);
        hide(T2CON, 0xC0);
    }
}

}  // namespace

std::vector<CoreStep> runCore(const std::vector<std::uint8_t> &program, int origin, int groups,
                              std::vector<std::uint16_t> &probes, std::vector<std::uint8_t> &probeValues)
{
    std::vector<std::uint8_t> code(kMemorySize), xram(kMemorySize);
    // The program may be at most kMemorySize bytes long; what follows it stays 0, which is NOP.
    std::copy(program.begin(), program.end(), code.begin());
    Host quiet;
    Core cpu({code.data(), xram.data(), nullptr}, quiet);
    CpuState &s = cpu.state();
    s.pc = origin;
    std::vector<CoreStep> out;
    for (int g = 0; g < groups; ++g) {
        CoreStep step;
        const std::uint32_t before = s.cycles;
        s.interruptTaken = 0;
        cpu.ExecuteInstruction();
        // If the step just run was itself an entry, it is only counted; otherwise the probe
        // decides whether to run one. Either way one more instruction follows, and the test
        // repeats in case that leads to another entry. For example, a one-cycle instruction, a
        // two-cycle entry and a two-cycle RETI form one group of 5 cycles with 1 entry, which
        // compareRuns sets against 4 from s51.
        while (s.interruptTaken || wouldEnterInterrupt(code, s)) {
            if (!s.interruptTaken)
                cpu.ExecuteInstruction();
            ++step.entries;
            s.interruptTaken = 0;
            cpu.ExecuteInstruction();
        }
        step.state = snapshot(cpu);
        step.state.cycles = static_cast<int>(s.cycles - before);
        // P is 1 when ACC holds an odd number of ones: with ACC = 07H, bit 0 of PSW has to be 1 or
        // the flag is stale.
        step.parityStale = ((s.direct[PSW] ^ __builtin_parity(s.direct[ACC])) & 1) != 0;
        out.push_back(step);
    }
    probes.clear();
    probeValues.clear();
    for (int a = 0; a < kMemorySize; ++a) {
        if (xram[a]) {
            probes.push_back(static_cast<std::uint16_t>(a));
            probeValues.push_back(xram[a]);
        }
    }
    return out;
}

std::string compareRuns(const std::vector<std::uint8_t> &program, int origin, const std::vector<CoreStep> &ours,
                        const std::vector<std::uint8_t> &ourProbeValues, const S51Run &theirs)
{
    std::vector<std::uint8_t> code(kMemorySize);
    std::copy(program.begin(), program.end(), code.begin());
    int pc = origin;
    for (std::size_t k = 0; k < ours.size() && k < theirs.steps.size(); ++k) {
        const S51Step &a = ours[k].state;
        const S51Step &b = theirs.steps[k];
        const std::string where = "step " + std::to_string(k) + " after " + describe(code, pc) + ": ";
        if (a.pc != b.pc)
            return where + "PC " + hex(a.pc, 4) + " vs s51 " + hex(b.pc, 4);
        if (a.cycles - ours[k].entries != b.cycles)
            return where + "cycles " + std::to_string(a.cycles) + " (" + std::to_string(ours[k].entries) +
                " entries) vs s51 " + std::to_string(b.cycles);
        for (int i = 0; i < 256; ++i)
            if (a.iram[i] != b.iram[i])
                return where + "RAM " + hex(i) + " = " + hex(a.iram[i]) + " vs s51 " + hex(b.iram[i]);
        std::array<std::uint8_t, 128> mask;
        mask.fill(0xFF);
        const bool theirsStale = ((b.sfr[PSW - 0x80] ^ __builtin_parity(b.sfr[ACC - 0x80])) & 1) != 0;
        if (ours[k].parityStale || theirsStale)
            mask[PSW - 0x80] = 0xFE;
        maskRunningTimers(a, mask);
        maskRunningTimers(b, mask);
        // A timer stopped during this step still ran for part of it, and only the previous state
        // shows its run bit. If step 5 clears TR0, TL0 is compared from step 6 on.
        if (k > 0) {
            maskRunningTimers(ours[k - 1].state, mask);
            maskRunningTimers(theirs.steps[k - 1], mask);
        }
        for (int i = 0; i < 128; ++i) {
            if ((a.sfr[i] ^ b.sfr[i]) & mask[i])
                return where + "SFR " + hex(i + 0x80) + " = " + hex(a.sfr[i]) + " vs s51 " + hex(b.sfr[i]);
        }
        // Names the instruction that opens the next step in the message; both sides agree on it
        // here.
        pc = a.pc;
    }
    for (std::size_t k = 0; k < ourProbeValues.size(); ++k)
        if (ourProbeValues[k] != theirs.xram[k])
            return "external RAM probe " + std::to_string(k) + ": " + hex(ourProbeValues[k]) + " vs s51 " +
                hex(theirs.xram[k]);
    return "";
}

}  // namespace core51::testing
