// The flags the instruction-set reference gives for each opcode are the
// ones the core changes: every opcode runs from many random states, and
// the flags it changed over all of them must be exactly the table's.
#include "isa51/flags.h"
#include "test_chip.h"

#include <gtest/gtest.h>

#include <random>

namespace core51::testing {
namespace {

// Operands that would make PSW itself the destination are moved elsewhere:
// the table gives what the operation does, not what a write to PSW does.
void keepOffPsw(std::uint8_t opcode, std::uint8_t *bytes)
{
    const isa51::Entry &x = isa51::entry(opcode);
    for (int i = 0; i < x.count; ++i) {
        const int at = isa51::operandOffset(opcode, i);
        switch (x.operands[i]) {
        case isa51::Operand::Direct:
            if (bytes[at] == PSW)
                bytes[at] = 0x30;
            break;
        case isa51::Operand::Bit:
        case isa51::Operand::NotBit:
            if ((bytes[at] & 0xF8) == PSW)
                bytes[at] = 0x00;
            break;
        default: break;
        }
    }
}

TEST(InstructionFlags, EachOpcodeChangesExactlyTheFlagsTheTableGives)
{
    constexpr std::uint8_t kTracked = isa51::flag::CY | isa51::flag::AC | isa51::flag::OV;
    std::mt19937 random(51);
    auto byte = [&random] { return static_cast<std::uint8_t>(random() & 0xFF); };
    for (int op = 0; op < 256; ++op) {
        const auto opcode = static_cast<std::uint8_t>(op);
        if (isa51::entry(opcode).mnemonic == isa51::Mnemonic::Undefined)
            continue;
        std::uint8_t changed = 0;
        // One chip for the opcode's trials (each sets every state the
        // opcode reads): a fresh chip's memory per trial costs minutes
        // under the sanitizers.
        TestChip chip;
        for (int trial = 0; trial < 200; ++trial) {
            std::uint8_t bytes[3] = {opcode, byte(), byte()};
            keepOffPsw(opcode, bytes);
            chip.load(0x0100, {bytes[0], bytes[1], bytes[2]});
            for (int a = 0; a < 0x80; ++a)
                chip.d(a) = byte();
            chip.cpu.WriteDirect(ACC, byte());
            chip.cpu.WriteDirect(B, byte());
            chip.cpu.WriteDirect(SP, static_cast<std::uint8_t>(0x40 + (byte() & 0x1F)));
            chip.cpu.WriteDirect(PSW, byte());
            chip.cpu.state().pc = 0x0100;
            const std::uint8_t before = chip.d(PSW);
            chip.step();
            changed |= static_cast<std::uint8_t>((before ^ chip.d(PSW)) & kTracked);
        }
        EXPECT_EQ(isa51::flagNames(changed), isa51::flagNames(isa51::flagsChanged(opcode)))
            << "opcode " << std::hex << op << " (" << isa51::mnemonicName(isa51::entry(opcode).mnemonic) << ")";
    }
}

}  // namespace
}  // namespace core51::testing
