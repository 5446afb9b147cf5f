// Instruction texts as the debuggers show them.
#include "isa51/disassembler.h"

#include "isa51/isa51.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

struct Case {
    unsigned address;
    std::uint8_t bytes[3];
    const char *text;
};

// One of each operand form, with the number forms that matter: a leading
// 0 before a letter, relative targets both ways and across the top of
// memory, 11-bit targets in their page, MOV direct,direct's byte order.
const Case kCases[] = {
    {0x0000, {0x00}, "NOP"},
    {0x0000, {0x74, 0x12}, "MOV A,#12H"},
    {0x0000, {0x74, 0xFF}, "MOV A,#0FFH"},
    {0x0000, {0x12, 0x01, 0x23}, "LCALL 0123H"},
    {0x0000, {0x02, 0xAB, 0xCD}, "LJMP 0ABCDH"},
    {0x0030, {0x80, 0x0E}, "SJMP 0040H"},
    {0x0040, {0x80, 0xFE}, "SJMP 0040H"},
    {0x0000, {0x80, 0xFC}, "SJMP 0FFFEH"},
    {0xFFF0, {0x80, 0x20}, "SJMP 0012H"},
    {0x0234, {0x11, 0x56}, "ACALL 0056H"},
    {0x07FE, {0xE1, 0x23}, "AJMP 0F23H"},  // the next instruction is in page 0800H
    {0x0100, {0x20, 0x97, 0x10}, "JB 97H,0113H"},
    {0x0100, {0xB0, 0x9A}, "ANL C,/9AH"},
    {0x0100, {0x85, 0x30, 0xE0}, "MOV 0E0H,30H"},
    {0x0100, {0x75, 0x90, 0x0F}, "MOV 90H,#0FH"},
    {0x0100, {0x90, 0x12, 0x34}, "MOV DPTR,#1234H"},
    {0x0100, {0xB7, 0xA5, 0xFD}, "CJNE @R1,#0A5H,0100H"},
    {0x0100, {0xDB, 0xFE}, "DJNZ R3,0100H"},
    {0x0100, {0xD5, 0x40, 0x00}, "DJNZ 40H,0103H"},
    {0x0100, {0x73}, "JMP @A+DPTR"},
    {0x0100, {0x83}, "MOVC A,@A+PC"},
    {0x0100, {0xE0}, "MOVX A,@DPTR"},
    {0x0100, {0xF3}, "MOVX @R1,A"},
    {0x0100, {0xA4}, "MUL AB"},
    {0x0100, {0xD6}, "XCHD A,@R0"},
    {0x0100, {0xA6, 0x81}, "MOV @R0,81H"},
    {0x0100, {0xA5}, "DB 0A5H"},
};

TEST(Isa51Disassembly, FormsAndNumbers)
{
    for (const Case &c : kCases)
        EXPECT_EQ(isa51::disassemble(static_cast<std::uint16_t>(c.address), c.bytes), c.text);
}

// Every opcode's text, assembled again by as31, gives back its bytes, and
// as many of them as the table's length says.
TEST(Isa51Disassembly, As31AssemblesEveryOpcodesTextBackToItsBytes)
{
    namespace fs = std::filesystem;
    const suite_test::ScratchDir scratch;
    const fs::path &dir = scratch.path();
    std::ostringstream source;
    std::map<unsigned, unsigned> expected;  // address -> byte
    std::map<unsigned, std::string> textAt;
    for (unsigned op = 0; op < 256; ++op) {
        if (op == 0xA5)
            continue;
        const int size = isa51::entry(static_cast<std::uint8_t>(op)).length;
        const unsigned address = 0x4000 + op * 8;
        const std::uint8_t bytes[3] = {static_cast<std::uint8_t>(op), 0x9A, 0x5C};
        const std::string text = isa51::disassemble(static_cast<std::uint16_t>(address), bytes);
        source << "\t.org 0" << std::hex << std::uppercase << address << "H\n\t" << text << "\n";
        for (int k = 0; k < size; ++k) {
            expected[address + k] = bytes[k];
            textAt[address + k] = text;
        }
    }
    scratch.write("all.asm", source.str());
    const std::string command = std::string(SUITE_TOOL_AS31) + " -Fbyte -O" + (dir / "all.byte").string() + " " +
        (dir / "all.asm").string() + " >" + (dir / "log").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << source.str();
    std::map<unsigned, unsigned> assembled;
    std::ifstream in(dir / "all.byte");
    std::string address, byte;
    while (in >> address >> byte)
        assembled[std::stoul(address, nullptr, 16)] = std::stoul(byte, nullptr, 16);
    for (auto [at, value] : expected)
        EXPECT_EQ(assembled[at], value) << textAt[at] << " at " << std::hex << at;
    EXPECT_EQ(assembled.size(), expected.size());
}

}  // namespace
