// The core against the reference simulator s51, state by state.
#include "lockstep.h"
#include "s51_runner.h"

#include "core51/core51.h"
#include "isa51/isa51.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <random>

#include <unistd.h>

namespace core51::testing {
namespace {

// Random straight-line programs: every instruction but RET, RETI, JMP @A+DPTR
// and A5H; jumps and calls lead to the next instruction, so conditional ones
// still test their conditions and side effects. Direct and bit operands come
// from RAM and the SFRs whose behaviour s51 shares with the chip; serial,
// interrupt, timer-control and power SFRs are left to directed programs.
// Left out for s51's own ways: P3 (s51 raises IE0/IE1 a step late after a
// bit write to the pin and keeps them set in level mode once the pin is high
// again) and bit writes to PSW.3/PSW.4 (s51 keeps the old register bank).
class RandomProgram {
public:
    explicit RandomProgram(std::uint32_t seed) : rng_(seed) {}

    // Placed at 0100H: a MOVC past FFFFH then reads zeros in both simulators
    // (the core wraps to 16 bits, s51 reads nothing).
    static constexpr int kOrigin = 0x100;
    std::vector<std::uint8_t> make(int bodyLength)
    {
        code_.assign(kOrigin, 0);
        put(0x74, {byte()});       // MOV A,#
        put(0x75, {B, byte()});    // MOV B,#
        put(0x75, {PSW, byte()});  // MOV PSW,#
        for (int n = 0; n < 8; ++n)
            put(0x78 + n, {byte()});        // MOV Rn,#
        put(0x90, {byte(), byte()});        // MOV DPTR,#
        put(0x75, {P2, byte()});            // MOV P2,#
        put(0x75, {SP, pick(0x07, 0x70)});  // MOV SP,#
        for (int k = 0; k < bodyLength; ++k)
            instruction();
        return code_;
    }
    static constexpr int kPrologue = 14;

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    int byte() { return pick(0, 255); }

    void put(int opcode, std::initializer_list<int> operands)
    {
        code_.push_back(static_cast<std::uint8_t>(opcode));
        for (int v : operands)
            code_.push_back(static_cast<std::uint8_t>(v));
    }

    int direct(bool forPop)
    {
        static const int sfrs[] = {SP, DPL, DPH, P1, P2, PSW, ACC, B, TL0, TH0, TL1, TH1, IP, RCAP2L, RCAP2H, TL2, TH2};
        for (;;) {
            int a = pick(0, 2) ? pick(0, 0x7F) : sfrs[pick(0, std::size(sfrs) - 1)];
            if (!(forPop && a == SP))  // POP SP leaves SP one below the chip's
                return a;
        }
    }
    int bit()
    {
        static const int sfrs[] = {P1, P2, IP, PSW, ACC, B};
        for (;;) {
            int b = pick(0, 1) ? pick(0, 0x7F) : sfrs[pick(0, std::size(sfrs) - 1)] + pick(0, 7);
            if (b != PSW + 3 && b != PSW + 4)
                return b;
        }
    }

    void instruction()
    {
        int op;
        do
            op = byte();
        while (op == 0xA5 || op == 0x22 || op == 0x32 || op == 0x73);
        const isa51::Entry &e = isa51::entry(static_cast<std::uint8_t>(op));
        const int pc = static_cast<int>(code_.size());
        const int next = pc + e.length;
        std::uint8_t bytes[3];
        isa51::placeOpcode(static_cast<std::uint8_t>(op), bytes);
        for (int i = 0; i < e.count; ++i) {
            int v = 0;
            switch (e.operands[i]) {
            case isa51::Operand::Direct: v = direct(e.mnemonic == isa51::Mnemonic::POP); break;
            case isa51::Operand::Bit:
            case isa51::Operand::NotBit: v = bit(); break;
            case isa51::Operand::Immediate: v = byte(); break;
            case isa51::Operand::Immediate16: v = byte() << 8 | byte(); break;
            case isa51::Operand::Rel: v = 0; break;
            case isa51::Operand::Addr16:
            case isa51::Operand::Addr11: v = next; break;
            default: break;
            }
            isa51::placeOperand(static_cast<std::uint8_t>(op), i, v, bytes);
        }
        code_.insert(code_.end(), bytes, bytes + e.length);
    }

    std::mt19937 rng_;
    std::vector<std::uint8_t> code_;
};

struct Prepared {
    S51Program program;
    std::vector<CoreStep> ours;
    std::vector<std::uint8_t> probeValues;
};

Prepared prepare(std::vector<std::uint8_t> code, int origin, int steps)
{
    Prepared p;
    p.ours = runCore(code, origin, steps, p.program.xramProbes, p.probeValues);
    p.program.code = std::move(code);
    p.program.origin = origin;
    p.program.steps = steps;
    return p;
}

// Runs the prepared programs in s51 and compares; returns the failures.
std::vector<std::string> compareWithS51(const std::vector<Prepared> &batch)
{
    std::vector<S51Program> programs;
    for (const Prepared &p : batch)
        programs.push_back(p.program);
    std::vector<S51Run> runs;
    std::string error;
    if (!runS51(programs, runs, error))
        return {error};
    std::vector<std::string> failures;
    for (std::size_t k = 0; k < batch.size(); ++k) {
        std::string diff =
            compareRuns(batch[k].program.code, batch[k].program.origin, batch[k].ours, batch[k].probeValues, runs[k]);
        if (!diff.empty()) {
            std::string bytes;
            for (std::uint8_t b : batch[k].program.code) {
                char h[4];
                std::snprintf(h, sizeof h, " %02X", b);
                bytes += h;
            }
            failures.push_back("program " + std::to_string(k) + ": " + diff + "\n  code:" + bytes);
        }
    }
    return failures;
}

TEST(Core51Differential, RandomStraightLineProgramsAgreeWithS51)
{
    constexpr int kBatches = 4, kPerBatch = 40, kBody = 30;
    std::vector<std::future<std::vector<std::string>>> jobs;
    for (int b = 0; b < kBatches; ++b) {
        std::vector<Prepared> batch;
        for (int k = 0; k < kPerBatch; ++k) {
            RandomProgram gen(static_cast<std::uint32_t>(1000 * b + k));
            batch.push_back(prepare(gen.make(kBody), RandomProgram::kOrigin, RandomProgram::kPrologue + kBody));
        }
        jobs.push_back(std::async(std::launch::async, compareWithS51, std::move(batch)));
    }
    for (int b = 0; b < kBatches; ++b)
        for (const std::string &failure : jobs[b].get())
            ADD_FAILURE() << "batch " << b << " " << failure;
}

// A program of tests/core51/data assembled by as31.
std::vector<std::uint8_t> assemble(const std::string &name)
{
    namespace fs = std::filesystem;
    const fs::path out = fs::temp_directory_path() / ("core51-" + name + "-" + std::to_string(::getpid()) + ".byte");
    const std::string command = std::string("'" SUITE_TOOL_AS31 "' -Fbyte -O'") + out.string() + "' '" +
        SUITE_TEST_DATA_DIR + "/" + name + "' >/dev/null 2>&1";
    std::vector<std::uint8_t> code;
    if (std::system(command.c_str()) != 0)
        return code;
    std::ifstream in(out);
    std::string address, byte;
    while (in >> address >> byte) {
        const int at = std::stoi(address, nullptr, 16);  // "0123:"
        if (static_cast<int>(code.size()) <= at)
            code.resize(at + 1);
        code[at] = static_cast<std::uint8_t>(std::stoi(byte, nullptr, 16));
    }
    fs::remove(out);
    return code;
}

// Steps until the program reaches its closing SJMP $, and a few more.
int stepsToEnd(const std::vector<std::uint8_t> &code)
{
    std::vector<std::uint16_t> probes;
    std::vector<std::uint8_t> values;
    const auto run = runCore(code, 0, 3000, probes, values);
    for (std::size_t k = 0; k < run.size(); ++k) {
        const int pc = run[k].state.pc;
        if (pc + 1 < static_cast<int>(code.size()) && code[pc] == 0x80 && code[pc + 1] == 0xFE)
            return static_cast<int>(k) + 3;
    }
    return 0;
}

void expectSameAsS51(const std::string &name)
{
    std::vector<std::uint8_t> code = assemble(name);
    ASSERT_FALSE(code.empty()) << "as31 could not assemble " << name;
    const int steps = stepsToEnd(code);
    ASSERT_GT(steps, 0) << name << " never reaches its end";
    for (const std::string &failure : compareWithS51({prepare(code, 0, steps)}))
        ADD_FAILURE() << name << " " << failure.substr(0, failure.find("\n  code:"));
}

TEST(Core51Differential, TimerProgramAgreesWithS51) { expectSameAsS51("timers.asm"); }

TEST(Core51Differential, InterruptProgramAgreesWithS51) { expectSameAsS51("interrupts.asm"); }

}  // namespace
}  // namespace core51::testing
