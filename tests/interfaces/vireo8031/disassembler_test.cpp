// Instruction sizes and texts as the debugger's status line shows them.
#include "interfaces/vireo8031/vireo8031.h"

#include "isa51/disassembler.h"
#include "isa51/isa51.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

std::string disassemble(unsigned address, unsigned char opcode, unsigned char byte1 = 0, unsigned char byte2 = 0,
                        unsigned size = 128)
{
    char text[128];
    std::fill(std::begin(text), std::end(text), '#');
    VIREO8031_DisassembleInst(address, opcode, byte1, byte2, text, size);
    return text;
}

// The calls give the shared disassembler's text and the table's size for
// every opcode (the texts themselves are tested with the disassembler).
TEST(Vireo8031Disassembly, EveryOpcodesTextAndSize)
{
    for (unsigned op = 0; op < 256; ++op) {
        const std::uint8_t bytes[3] = {static_cast<std::uint8_t>(op), 0x9A, 0x5C};
        EXPECT_EQ(disassemble(0x07FE, bytes[0], bytes[1], bytes[2]), isa51::disassemble(0x07FE, bytes)) << op;
        EXPECT_EQ(VIREO8031_getInsSize(static_cast<unsigned char>(op)), isa51::entry(bytes[0]).length) << op;
    }
}

TEST(Vireo8031Disassembly, TextIsCutToTheBuffer)
{
    EXPECT_EQ(disassemble(0, 0x12, 0x01, 0x23, 6), "LCALL");
    EXPECT_EQ(disassemble(0, 0x12, 0x01, 0x23, 1), "");
    VIREO8031_DisassembleInst(0, 0x00, 0, 0, nullptr, 128);  // no buffer: nothing happens
}

}  // namespace
