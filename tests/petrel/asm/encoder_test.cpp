// Every opcode, and the encoders' own forms and messages.

#include "assembler_fixture.h"

#include "isa51/disassembler.h"
#include "isa51/isa51.h"

namespace petrel::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Each defined opcode, with operand bytes 35H 47H, at its own 256-byte
// window (opcode × 100H): the instruction table's text of it, assembled
// again, gives its bytes back.
TEST_F(AssemblerTest, EveryOpcodeAssemblesFromItsTableText)
{
    std::string source;
    for (int op = 0; op < 256; ++op) {
        if (isa51::entry(static_cast<std::uint8_t>(op)).mnemonic == isa51::Mnemonic::Undefined)
            continue;
        const std::uint8_t bytes[3] = {static_cast<std::uint8_t>(op), 0x35, 0x47};
        // The disassembler is given the ORG address, so branch targets fit the window: opcode 80H
        // at 8000H with operand 35H goes to 8002H + 35H = 8037H, which must encode back to 35H.
        // Opcode FFH lands at FF00H, the last window.
        source += " ORG " + std::to_string(op * 0x100) + "\n\t" +
            isa51::disassemble(static_cast<std::uint16_t>(op * 0x100), bytes) + "\n";
    }
    switches = {false, false, false};
    assemble(source);
    EXPECT_EQ(assembler.GetErrorCount(), 0) << ::testing::PrintToString(messages());
    for (int op = 0; op < 256; ++op) {
        const isa51::Entry &e = isa51::entry(static_cast<std::uint8_t>(op));
        if (e.mnemonic == isa51::Mnemonic::Undefined)
            continue;
        // The table's length cuts these three bytes to those the instruction has; a one-byte
        // opcode is compared alone.
        const Bytes expected = Bytes{static_cast<std::uint8_t>(op), 0x35, 0x47};
        const std::uint8_t bytes[3] = {static_cast<std::uint8_t>(op), 0x35, 0x47};
        EXPECT_EQ(code(op * 0x100, e.length), Bytes(expected.begin(), expected.begin() + e.length))
            << isa51::disassemble(static_cast<std::uint16_t>(op * 0x100), bytes);
        // Cells that no instruction wrote are expected to read 0, so an extra non-zero byte shows
        // here.
        EXPECT_EQ(code(op * 0x100 + e.length, 1), Bytes{0}) << "opcode " << op << " is longer than its table entry";
    }
}

// One source line with what it must give. Bytes and messages are checked separately: an error may
// still come with code, and an empty messages list means the line must assemble silently.
struct EncodingCase {
    const char *source;  // assembled at address 0, after the symbols below
    Bytes bytes;
    std::vector<std::string> messages;  // of line 3
};

// googletest builds a new fixture object for each row, so a case starts with its own session,
// assembler and folder.
class Encoding : public AssemblerTest, public ::testing::WithParamInterface<EncodingCase> {};

TEST_P(Encoding, BytesAndMessages)
{
    const EncodingCase &c = GetParam();
    switches = {false, false, false};
    assemble("FLAG BIT 21H.4\nMYBYTE EQU 21H\n" + std::string(c.source) + "\nLOOP: NOP\n");
    EXPECT_EQ(code(0, static_cast<int>(c.bytes.size()) + 1), [&] {
        Bytes b = c.bytes;
        b.push_back(0);  // NOP: nothing more was emitted
        return b;
    }()) << c.source;
    std::vector<std::string> expected;
    for (const std::string &m : c.messages)
        expected.push_back(m);
    std::vector<std::string> got;
    for (const std::string &m : messages()) {
        // Keeps the severity and the text and drops the file name and line number: "Error:
        // prog.a51 (3):  Invalid register" becomes "Error:  Invalid register". The second space is
        // the message's own.
        const std::string prefix = m.substr(0, m.find(": ") + 2);
        got.push_back(prefix + m.substr(m.find("): ") + 3));
    }
    // Order and count are compared too, so an extra message fails the case.
    EXPECT_EQ(got, expected) << c.source;
}

// Relative offsets count from the next instruction: SJMP $ gives 0 - 2 = FEH, and the three-byte
// CJNE gives FDH. JNZ $+129 is 127 ahead, the largest offset; $+130 gives 128, an error, though
// 80H is still emitted. A bit in bytes 20H to 2FH is (byte - 20H) × 8 + bit, so MYBYTE.3 is 8 + 3
// = 0BH. A value too large for its byte keeps the low one: 300 = 12CH gives 2CH. MOV direct,direct
// encodes the source address first, so 31H precedes 30H.
const EncodingCase kEncodings[] = {
    // Forms the instruction table gives alike, written as people write them.
    {"SJMP $", {0x80, 0xFE}, {}},
    {"CJNE A,#10,$", {0xB4, 0x0A, 0xFD}, {}},
    {"MOV 30H,31H", {0x85, 0x31, 0x30}, {}},
    {"JMP @A + DPTR", {0x73}, {}},
    {"jmp loop", {0x02, 0x00, 0x03}, {}},
    {"CALL LOOP", {0x12, 0x00, 0x03}, {}},
    {"DJNZ R2,LOOP", {0xDA, 0x00}, {}},
    {"DJNZ 30H,LOOP", {0xD5, 0x30, 0x00}, {}},
    {"mov a , @r1", {0xE7}, {}},
    {"MOV A,#-1", {0x74, 0xFF}, {}},
    {"MOV DPTR,#-1", {0x90, 0xFF, 0xFF}, {}},
    {"MOV R7,#'A'", {0x7F, 0x41}, {}},
    {"SETB MYBYTE.3", {0xD2, 0x0B}, {}},
    {"CLR FLAG", {0xC2, 0x0C}, {}},
    {"MOV C,P1.3", {0xA2, 0x93}, {}},
    {"MOV 20H.1,C", {0x92, 0x01}, {}},
    {"ANL C,/ACC.7", {0xB0, 0xE7}, {}},
    {"ORL 30H,#1", {0x43, 0x30, 0x01}, {}},
    {"XRL 30H,A", {0x62, 0x30}, {}},
    {"XCH A,#5", {0xC5, 0x05}, {}},  // a leading # of a direct operand is skipped
    {"ACALL LOOP", {0x11, 0x02}, {}},
    {"MOV A,R8", {0xE5, 0x00}, {"Error:  Undefined symbol/label: R8"}},
    // The encoders' messages.
    {"ADD B,#1", {}, {"Error:  The accumulator (A) must be the destination"}},
    {"ADDC B,#1", {}, {"Error:  The accumulator (A) must be the destination"}},
    {"SUBB B,#1", {}, {"Error:  The accumulator (A) must be the first operand"}},
    {"ADD A,@R2", {0x26}, {"Error:  Invalid register"}},
    {"ADD A,#300", {0x24, 0x2C}, {"Error: Data is to large to fit in a single byte."}},
    {"ADD A,300", {0x25, 0x2C}, {"Error: Direct address is out of (0 - 255) range."}},
    {"ANL 30H", {}, {"Error:  Comma (,) expected"}},
    {"ANL 30H,B", {}, {"Error:  Invalid source operand"}},
    {"ANL 30H,#300", {0x53, 0x30, 0x2C}, {"Warning:  Immediate data to large to fit in a single byte"}},
    {"CJNE R1,5,LOOP", {}, {"Error: Second operand must be immediate data (#data)"}},
    {"CJNE @R2,#5,LOOP", {0xB6, 0x05, 0x00}, {"Error:  Invalid register"}},
    {"CJNE A,#300,$", {0xB4, 0x2C, 0xFD}, {"Error: Immediate data is to large to fit in a single byte."}},
    {"CLR NOSUCH", {0xC2, 0xFF}, {"Error:  Unknown destination operand."}},
    {"CPL NOSUCH", {0xB2, 0xFF}, {"Error:  Unknown destination operand."}},
    {"SETB NOSUCH", {0xD2, 0xFF}, {"Error: Unknown destination bit"}},
    {"DA B", {}, {"Error:  A must be source/destination"}},
    {"DIV A", {}, {"Error:  AB must be source/destination"}},
    {"MUL A", {}, {"Error: Invalid source/destination, valid: MUL AB"}},
    {"MOVC B,@A+PC", {}, {"Error: Invalid destination, valid destination: A"}},
    {"MOVC A,@R0", {}, {"Error: Invalid source, valid sources: @A+DPTR or @A+PC"}},
    {"MOVX A,R0", {}, {"Error: Invalid source, valid sources: @Ri and @DPTR"}},
    {"MOVX B,A", {}, {"Error: Invalid destination, Valid destinations: A, @Ri or DPTR"}},
    {"MOVX @R0,B", {}, {"Error: Invalid source, valid source: A"}},
    {"MOVX @R2,A", {}, {"Error: Inavalid destination, valid destinations: @Ri and @DPTR"}},
    {"RLC B", {}, {"Error:  Only the A may be rotated"}},
    {"SWAP B", {}, {"Error:  Only A may be swapped"}},
    {"XCH B,A", {}, {"Error:  The accumulator (A) must be the first operand"}},
    {"XCHD B,@R0", {}, {"Error:  A, must be the first operand"}},
    {"XCHD A,@R2", {}, {"Error:  Invalid second operand, valid operands: @R0 and @R1"}},
    {"MOV A,ACC", {0xE5, 0xE0}, {"Error: MOV A,ACC is not a valid instruction"}},
    {"MOV DPTR,1234H", {}, {"Error: Source operand must be immediate data (#data16)"}},
    {"MOV 30H", {}, {"Error: No source operand specified"}},
    {"MOV 300,A", {0xF5, 0x2C}, {"Error: Direct address is out of (0 - 255) range."}},
    {"MOV R0,300", {0xA8, 0x2C}, {"Warning:  Immediate data to large to fit in a single byte"}},
    {"PUSH 300", {0xC0, 0x2C}, {"Warning:  Immediate data to large to fit in a single byte"}},
    {"JB 300,$", {0x20, 0x2C, 0xFD}, {"Error: Specified bit address is out of (0 - 255) range."}},
    {"SJMP 1000H", {0x80, 0xFE}, {"Error:  Branch is outside relative address range of current PC."}},
    {"JNZ $+130", {0x70, 0x80}, {"Error:  Branch is outside relative address range of current PC."}},
    {"JNZ $+129", {0x70, 0x7F}, {}},
    {"AJMP 1000H", {0x01, 0x00}, {"Error:  Branch location is outside 2k page boundry"}},
    {"ACALL 1000H", {0x11, 0x00}, {"Error:  This CALL referenced a subroutine outside the current 2k block"}},
    {"ACALL 10800H", {0x11, 0x00}, {"Error:  This CALL referenced a subroutine outside the current 2k block"}},
    {"FOO BAR", {}, {"Error:  Invalid instruction -> FOO"}},
};

// The number in a test's name is the row's index in kEncodings, counted from 0, so inserting a row
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Encoders, Encoding, ::testing::ValuesIn(kEncodings));

// An unknown bit takes its bytes in pass 1 as in pass 2, so the code after
// it keeps its place when the bit is defined only later.
TEST_F(AssemblerTest, ABitDefinedLaterKeepsTheCodeInPlace)
{
    switches = {false, false, false};
    // AFTER is 3 + 2 + 2 + 2 + 1 = 10, the 0AH in the LJMP. If the bit instructions took no bytes
    // in pass 1, AFTER would be too low and the jump would miss the NOP.
    assemble(" LJMP AFTER\n MOV C,LATE\n MOV LATE,C\n SETB LATE\n DB 300\nAFTER: NOP\nLATE BIT 20H.1\n");
    // LATE is bit 1 and pass 2 knows it, hence 01H in the three bit instructions. DB 300 leaves
    // 2CH; the last three zeros are the NOP and two cells beyond the program.
    EXPECT_EQ(code(0, 13), (Bytes{0x02, 0x00, 0x0A, 0xA2, 0x01, 0x92, 0x01, 0xD2, 0x01, 0x2C, 0x00, 0x00, 0x00}));
    // The bit errors come from pass 1, where LATE is still unknown, and stay although pass 2
    // encodes the right address. The DB error appears once, not once a pass.
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"Error: prog.a51 (2): Unknown source bit",
                                        "Error: prog.a51 (3): Undefined destination bit address.",
                                        "Error: prog.a51 (4): Unknown destination bit",
                                        "Error: prog.a51 (5):  300 will not fit in a single byte."}));
}

}  // namespace
}  // namespace petrel::testing
