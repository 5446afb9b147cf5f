/*
 * Compares the bytes the assembler emits for a fixed table of 8051 statements with expected bytes,
 * then puts the same statements through the external as31 tool, so that a mistake in the expected
 * bytes cannot hide the same mistake in the encoder. Both checks place row i at the address
 * computed from its index, which keeps the two runs comparable. The first assembles each row as a
 * small program of its own; the second writes all rows into one source and reads back an
 * address-to-byte image. A last check ties the keyword table's mnemonics to the names used by the
 * instruction tables.
 */
#include "assemble_helper.h"
#include "instruction_forms.h"
#include "keyword_table.h"
#include "terminals.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using namespace tovan51v2;
using tovan51v2::test::assembleText;

namespace {

// A branch to its own address has the same displacement wherever the row is placed, which lets the
// expected bytes be constants although each row has another address.
struct Row {
    const char *line;  // "here" is the row's own address
    // In program memory order. The length also tells the as31 comparison how many bytes to fetch
    // for the row.
    std::vector<std::uint8_t> bytes;
};

// One row per form the assembler accepts.
const std::vector<Row> &goldenRows()
{
    // Displacements count from the next instruction: a two-byte jump to itself ends in FE (-2), a
    // three-byte one in FD (-3). AJMP 123h puts address bits 8 to 10 (001) into the top of the
    // opcode, 01h + 20h = 21h, and 23h into the second byte. The bit 20h.1 has bit address (20h -
    // 20h) * 8 + 1 = 1. MOV 30h,40h stores the source address before the destination, against the
    // order of its operands.
    static const std::vector<Row> rows = {
        {"ACALL 123h", {0x31, 0x23}},
        {"AJMP 123h", {0x21, 0x23}},
        {"LCALL 1234h", {0x12, 0x12, 0x34}},
        {"LJMP 1234h", {0x02, 0x12, 0x34}},
        {"ADD A,R3", {0x2B}},
        {"ADD A,30h", {0x25, 0x30}},
        {"ADD A,@R1", {0x27}},
        {"ADD A,#12h", {0x24, 0x12}},
        {"ADDC A,R3", {0x3B}},
        {"ADDC A,30h", {0x35, 0x30}},
        {"ADDC A,@R1", {0x37}},
        {"ADDC A,#12h", {0x34, 0x12}},
        {"SUBB A,R3", {0x9B}},
        {"SUBB A,30h", {0x95, 0x30}},
        {"SUBB A,@R1", {0x97}},
        {"SUBB A,#12h", {0x94, 0x12}},
        {"ANL A,R3", {0x5B}},
        {"ANL A,30h", {0x55, 0x30}},
        {"ANL A,@R1", {0x57}},
        {"ANL A,#12h", {0x54, 0x12}},
        {"ANL 30h,A", {0x52, 0x30}},
        {"ANL 30h,#12h", {0x53, 0x30, 0x12}},
        {"ANL C,20h.1", {0x82, 0x01}},
        {"ANL C,/20h.1", {0xB0, 0x01}},
        {"ORL A,R3", {0x4B}},
        {"ORL A,30h", {0x45, 0x30}},
        {"ORL A,@R1", {0x47}},
        {"ORL A,#12h", {0x44, 0x12}},
        {"ORL 30h,A", {0x42, 0x30}},
        {"ORL 30h,#12h", {0x43, 0x30, 0x12}},
        {"ORL C,20h.1", {0x72, 0x01}},
        {"ORL C,/20h.1", {0xA0, 0x01}},
        {"XRL A,R3", {0x6B}},
        {"XRL A,30h", {0x65, 0x30}},
        {"XRL A,@R1", {0x67}},
        {"XRL A,#12h", {0x64, 0x12}},
        {"XRL 30h,A", {0x62, 0x30}},
        {"XRL 30h,#12h", {0x63, 0x30, 0x12}},
        {"CJNE A,30h,here", {0xB5, 0x30, 0xFD}},
        {"CJNE A,#12h,here", {0xB4, 0x12, 0xFD}},
        {"CJNE R3,#12h,here", {0xBB, 0x12, 0xFD}},
        {"CJNE @R1,#12h,here", {0xB7, 0x12, 0xFD}},
        {"CLR A", {0xE4}},
        {"CLR C", {0xC3}},
        {"CLR 20h.1", {0xC2, 0x01}},
        {"CPL A", {0xF4}},
        {"CPL C", {0xB3}},
        {"CPL 20h.1", {0xB2, 0x01}},
        {"SETB C", {0xD3}},
        {"SETB 20h.1", {0xD2, 0x01}},
        {"DA A", {0xD4}},
        {"RL A", {0x23}},
        {"RLC A", {0x33}},
        {"RR A", {0x03}},
        {"RRC A", {0x13}},
        {"SWAP A", {0xC4}},
        {"DEC A", {0x14}},
        {"DEC R3", {0x1B}},
        {"DEC 30h", {0x15, 0x30}},
        {"DEC @R1", {0x17}},
        {"INC A", {0x04}},
        {"INC R3", {0x0B}},
        {"INC 30h", {0x05, 0x30}},
        {"INC @R1", {0x07}},
        {"INC DPTR", {0xA3}},
        {"DIV AB", {0x84}},
        {"MUL AB", {0xA4}},
        {"DJNZ R3,here", {0xDB, 0xFE}},
        {"DJNZ 30h,here", {0xD5, 0x30, 0xFD}},
        {"JB 20h.1,here", {0x20, 0x01, 0xFD}},
        {"JBC 20h.1,here", {0x10, 0x01, 0xFD}},
        {"JNB 20h.1,here", {0x30, 0x01, 0xFD}},
        {"JC here", {0x40, 0xFE}},
        {"JNC here", {0x50, 0xFE}},
        {"JZ here", {0x60, 0xFE}},
        {"JNZ here", {0x70, 0xFE}},
        {"SJMP here", {0x80, 0xFE}},
        {"JMP @A+DPTR", {0x73}},
        {"MOV A,R3", {0xEB}},
        {"MOV A,30h", {0xE5, 0x30}},
        {"MOV A,@R1", {0xE7}},
        {"MOV A,#12h", {0x74, 0x12}},
        {"MOV R3,A", {0xFB}},
        {"MOV R3,30h", {0xAB, 0x30}},
        {"MOV R3,#12h", {0x7B, 0x12}},
        {"MOV 30h,A", {0xF5, 0x30}},
        {"MOV 30h,R3", {0x8B, 0x30}},
        {"MOV 30h,40h", {0x85, 0x40, 0x30}},
        {"MOV 30h,@R1", {0x87, 0x30}},
        {"MOV 30h,#12h", {0x75, 0x30, 0x12}},
        {"MOV @R1,A", {0xF7}},
        {"MOV @R1,30h", {0xA7, 0x30}},
        {"MOV @R1,#12h", {0x77, 0x12}},
        {"MOV C,20h.1", {0xA2, 0x01}},
        {"MOV 20h.1,C", {0x92, 0x01}},
        {"MOV 9,C", {0x92, 0x09}},
        {"MOV DPTR,#1234h", {0x90, 0x12, 0x34}},
        {"MOVC A,@A+DPTR", {0x93}},
        {"MOVC A,@A+PC", {0x83}},
        {"MOVX A,@R1", {0xE3}},
        {"MOVX A,@DPTR", {0xE0}},
        {"MOVX @R1,A", {0xF3}},
        {"MOVX @DPTR,A", {0xF0}},
        {"NOP", {0x00}},
        {"RET", {0x22}},
        {"RETI", {0x32}},
        {"POP 30h", {0xD0, 0x30}},
        {"PUSH 30h", {0xC0, 0x30}},
        {"XCH A,R3", {0xCB}},
        {"XCH A,30h", {0xC5, 0x30}},
        {"XCH A,@R1", {0xC7}},
        {"XCHD A,@R1", {0xD7}},
    };
    return rows;
}

// Gives a row a label that is unique in the common as31 source, where a repeated "here" would
// clash. Just the first occurrence is replaced, and a row without one comes back unchanged.
std::string replaceHere(std::string line, const std::string &label)
{
    // With label l67, "DJNZ R3,here" becomes "DJNZ R3,l67".
    const std::size_t at = line.find("here");
    if (at != std::string::npos)
        line.replace(at, 4, label);
    return line;
}

// Eight bytes per row leave room for the longest instruction of three bytes, so rows never
// overlap. Row 0 is at 100h and row 111 at 478h, all in the same 2K block as the target 123h,
// which AJMP and ACALL need.
int rowAddress(std::size_t i) { return 0x100 + static_cast<int>(i) * 8; }

}  // namespace

TEST(RasmInstructionForms, GoldenTableOfEveryForm)
{
    // Guards against rows lost by accident; adding or removing a form means changing this number
    // too.
    ASSERT_EQ(goldenRows().size(), 112u);
    for (std::size_t i = 0; i < goldenRows().size(); ++i) {
        const Row &row = goldenRows()[i];
        char org[32];
        // The addresses run from 100h to 478h, so the hex text starts with a digit and cannot be
        // read as a name.
        std::snprintf(org, sizeof org, "CSEG AT %Xh\n", rowAddress(i));
        const auto r = assembleText(std::string(org) + "here: " + row.line + "\nEND\n");
        const auto instructions = r.records(0);
        // Stops the test here when the count is off, because the checks below index the first
        // record.
        ASSERT_EQ(instructions.size(), 1u) << row.line;
        EXPECT_EQ(instructions[0].codeBytes(), row.bytes) << row.line;
        EXPECT_EQ(instructions[0].errorMask, 0u) << row.line;
        EXPECT_EQ(instructions[0].address, rowAddress(i)) << row.line;
        EXPECT_EQ(r.outcome.errorCount, 0) << row.line;
        // The operands are constants or the row's own address in an absolute segment, so nothing
        // is left for a linker.
        EXPECT_TRUE(r.relocations().empty()) << row.line;
    }
}

// The same rows through as31: an independent opinion on every byte.
TEST(RasmInstructionForms, GoldenTableAgreesWithAs31)
{
    const suite_test::ScratchDir scratch;
    const std::filesystem::path &dir = scratch.path();
    {
        // The inner block closes the stream, so the file is complete on disk before as31 opens it.
        std::ofstream out(dir / "rows.asm");
        for (std::size_t i = 0; i < goldenRows().size(); ++i) {
            const std::string label = "l" + std::to_string(i);
            // The origin is written in decimal here, while the other test writes it in hex; both
            // come from the same function.
            out << "\t.org " << rowAddress(i) << "\n"
                << label << ":\t" << replaceHere(goldenRows()[i].line, label) << "\n";
        }
    }
    // The tool's output is discarded, so a failure shows up through the exit status alone.
    const std::string command = std::string(SUITE_TOOL_AS31) + " -Fbyte -O" + (dir / "rows.byte").string() + " " +
        (dir / "rows.asm").string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::map<int, int> image;
    std::ifstream in(dir / "rows.byte");
    std::string address, byte;
    // Each pair in the output is read as a hex address and a hex byte.
    while (in >> address >> byte)
        image[std::stoi(address, nullptr, 16)] = std::stoi(byte, nullptr, 16);
    for (std::size_t i = 0; i < goldenRows().size(); ++i) {
        const Row &row = goldenRows()[i];
        std::vector<std::uint8_t> theirs;
        // An address that as31 did not list reads as 0 through the map, so a missing non-zero byte
        // turns into a mismatch on that row.
        for (std::size_t k = 0; k < row.bytes.size(); ++k)
            theirs.push_back(static_cast<std::uint8_t>(image[rowAddress(i) + static_cast<int>(k)]));
        EXPECT_EQ(theirs, row.bytes) << row.line;
    }
}

// Walks the whole keyword table, so a new mnemonic is covered without a change here.
TEST(RasmInstructionForms, MnemonicTerminalsFollowTheTable)
{
    for (const Keyword &k : KeywordTable) {
        // The table also holds words that are no mnemonics, and those have no instruction name to
        // compare.
        if (!isMnemonic(k.terminal))
            continue;
        // The instruction names are in upper case, so the keyword's spelling is raised before the
        // comparison.
        std::string upper(k.text);
        // toupper is undefined for negative values, hence the cast to unsigned char first.
        for (char &c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(isa51::mnemonicName(mnemonicOfTerminal(k.terminal)), upper);
    }
}
