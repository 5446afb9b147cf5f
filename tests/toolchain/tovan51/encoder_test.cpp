// Every mnemonic in every operand form, and the error families.

#include "assemble_fixture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tovan51::testing {
namespace {

// Assembles short sources and compares the image bytes, the error file, the callback texts and the
// line map with tables of expected results. The helpers first flatten each part of an Assembly
// into one string or number, so that a table row can hold it as a literal. One table covers lines
// that must encode without error, the other covers faulty lines together with the space they still
// take up. Two further tests probe the exact reach of relative and 11-bit jumps, where a target
// one step further changes the outcome.
std::string hexOf(const std::vector<std::uint8_t> &bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (std::uint8_t b : bytes) {
        // The high half of the byte goes first, so 0x2F becomes "2F".
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// The image is keyed by address in ascending order, so its last key plus one is the length to read
// from 0. With bytes at 0 to 3 that gives 4. An empty image has no last key and must be answered
// before rbegin() is used.
std::string imageFromZero(const Assembly &run)
{
    if (run.image.empty())
        return "";
    return hexOf(bytesAt(run, 0, static_cast<std::size_t>(run.image.rbegin()->first) + 1));
}

// The "Error: ..." texts the run sent, joined by '|'.
std::string errorTexts(const Assembly &run)
{
    // The texts end in CR LF while getline stops at the LF, so the CR is still on the line and has
    // to be removed before texts are joined and compared.
    std::istringstream in(run.messages);
    std::string line;
    std::string out;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // rfind with position 0 can match only at the start of the line, which makes it a prefix
        // test. Texts that merely contain "Error: " further on are left out.
        if (line.rfind("Error: ", 0) == 0)
            out += (out.empty() ? "" : "|") + line;
    }
    return out;
}

// The error-bit texts of the error file, joined by '|' (path and line cut).
std::string errorBits(const Assembly &run)
{
    std::string out;
    for (const std::string &line : errorLines(run)) {
        // Keeps what follows the last tab, so a line holding a path, a tab, "4", a tab and a text
        // is cut to the text. A further error of the same source line has no tab in front, and is
        // then taken whole.
        std::string text = line.substr(line.rfind('\t') == std::string::npos ? 0 : line.rfind('\t') + 1);
        out += (out.empty() ? "" : "|") + text;
    }
    return out;
}

// The address the map gives for a line of the main file, or -1.
int mapAddress(const Assembly &run, int line)
{
    // Map lines hold a hexadecimal address and then a decimal line number. Those that start with
    // '#' or do not yield both numbers are skipped, and the first match wins. An empty line is
    // harmless here, because text[0] of an empty string is the terminating zero.
    std::istringstream in(run.map);
    std::string text;
    while (std::getline(in, text)) {
        unsigned address = 0;
        int number = 0;
        if (text[0] != '#' && std::sscanf(text.c_str(), "%x %d", &address, &number) == 2 && number == line)
            return static_cast<int>(address);
    }
    return -1;
}

// The bytes are upper-case hex without separators, as hexOf writes them. Sources start at address
// 0 unless they contain an org.
struct EncodingCase {
    const char *source;
    const char *bytes;  // the image from address 0
};

class Tovan51Encoding : public ::testing::TestWithParam<EncodingCase> {};

// The result is the number of errors, so 0 is required as well as the right bytes. On failure the
// error file is printed to show which line was refused.
TEST_P(Tovan51Encoding, AssemblesToTheStandardOpcodes)
{
    Assembly run = assemble(GetParam().source);
    EXPECT_EQ(run.result, 0) << run.err;
    EXPECT_EQ(imageFromZero(run), GetParam().bytes);
}

// Some rows need arithmetic to check. In acall 123h the target's bits 8 to 10 are 001 and go above
// the low five opcode bits 10001, giving 31h, followed by the low byte 23h. In the cjne row each
// instruction takes 3 bytes and jumps back to 0, so the offsets are -3, -6, -9 and -12, or FD, FA,
// F7 and F4. A move between two direct addresses stores the source first: mov 30h,40h is 85 40 30.
INSTANTIATE_TEST_SUITE_P(
    AllMnemonics, Tovan51Encoding,
    ::testing::Values(EncodingCase{"\tacall 123h", "3123"},
                      EncodingCase{"\tadd a,#5\n\tadd a,30h\n\tadd a,@r1\n\tadd a,r7", "24052530272F"},
                      EncodingCase{"\taddc a,#5\n\taddc A,30h\n\taddc a,@R0\n\taddc a,r0", "340535303638"},
                      EncodingCase{"\tajmp 7FFh", "E1FF"},
                      EncodingCase{"\tanl a,#5\n\tanl a,30h\n\tanl a,@r0\n\tanl a,r3", "54055530565B"},
                      EncodingCase{"\tanl 30h,a\n\tanl p1,#0Fh\n\tanl c,acc.7\n\tanl c,/ov", "523053900F82E7B0D2"},
                      EncodingCase{"x:\tcjne a,#1,x\n\tcjne a,30h,x\n\tcjne @r1,#2,x\n\tcjne r5,#3,x",
                                   "B401FDB530FAB702F7BD03F4"},
                      EncodingCase{"\tclr a\n\tclr c\n\tclr p1.0", "E4C3C290"},
                      EncodingCase{"\tcpl a\n\tcpl c\n\tcpl 20h", "F4B3B220"}, EncodingCase{"\tda a", "D4"},
                      EncodingCase{"\tdec a\n\tdec 30h\n\tdec @r0\n\tdec r2", "141530161A"},
                      EncodingCase{"\tdiv ab", "84"}, EncodingCase{"x:\tdjnz r7,x\n\tdjnz 30h,x", "DFFED530FB"},
                      EncodingCase{"\tinc a\n\tinc 30h\n\tinc @r1\n\tinc r0\n\tinc dptr", "0405300708A3"},
                      EncodingCase{"x:\tjb p3.2,x\n\tjbc 7Fh,x\n\tjnb acc.0,x", "20B2FD107FFA30E0F7"},
                      EncodingCase{"x:\tjc x\n\tjnc x\n\tjz x\n\tjnz x", "40FE50FC60FA70F8"},
                      EncodingCase{"\tjmp @a+dptr\n\tjmp @A + DPTR", "7373"},
                      EncodingCase{"\tlcall 1234h\n\tljmp 0ABCDh", "12123402ABCD"},
                      EncodingCase{"\tmov a,#12h\n\tmov a,30h\n\tmov a,@r1\n\tmov a,r6", "7412E530E7EE"},
                      EncodingCase{"\tmov 30h,a\n\tmov 30h,#1\n\tmov 30h,@r0\n\tmov 30h,r7\n\tmov 30h,40h",
                                   "F53075300186308F30854030"},
                      EncodingCase{"\tmov @r1,a\n\tmov @r0,#7\n\tmov @r1,p2", "F77607A7A0"},
                      EncodingCase{"\tmov r3,a\n\tmov r4,#9\n\tmov r5,sp", "FB7C09AD81"},
                      EncodingCase{"\tmov c,p1.7\n\tmov psw.5,c\n\tmov dptr,#1234h", "A29792D5901234"},
                      EncodingCase{"\tmovc a,@a+dptr\n\tmovc a,@a+pc", "9383"},
                      EncodingCase{"\tmovx a,@dptr\n\tmovx a,@r1\n\tmovx @dptr,a\n\tmovx @r0,a", "E0E3F0F2"},
                      EncodingCase{"\tmul ab\n\tnop", "A400"},
                      EncodingCase{"\torl a,#5\n\torl a,30h\n\torl a,@r1\n\torl a,r1", "440545304749"},
                      EncodingCase{"\torl 30h,a\n\torl 30h,#80h\n\torl c,cy\n\torl c,/p", "423043308072D7A0D0"},
                      EncodingCase{"\tpush acc\n\tpop b", "C0E0D0F0"}, EncodingCase{"\tret\n\treti", "2232"},
                      EncodingCase{"\trl a\n\trlc a\n\trr a\n\trrc a\n\tswap a", "23330313C4"},
                      EncodingCase{"\tsetb c\n\tsetb tr1", "D3D28E"}, EncodingCase{"here:\tsjmp here", "80FE"},
                      EncodingCase{"\tsubb a,#5\n\tsubb a,30h\n\tsubb a,@r0\n\tsubb a,r2", "94059530969A"},
                      EncodingCase{"\txch a,30h\n\txch a,@r0\n\txch a,r4\n\txchd a,@r1", "C530C6CCD7"},
                      EncodingCase{"\txrl a,#5\n\txrl a,30h\n\txrl a,@r0\n\txrl a,r0\n\txrl 30h,a\n\txrl 30h,#1",
                                   "6405653066686230633001"},
                      // Register numbers in any number syntax; mnemonics and registers in any case.
                      EncodingCase{"\tMOV A,R11B\n\tMov r0o,A", "EBF8"},
                      // A direct operand that begins with R but is not a register number.
                      EncodingCase{"\torg 40h\nrcount:\n\torg 0\n\tadd a,rcount\n\tinc rcount", "25400540"},
                      // A forward target, resolved in pass 2.
                      EncodingCase{"\tsjmp later\n\tnop\nlater:\tnop", "80010000"},
                      EncodingCase{"\tljmp later\nlater:\tacall later", "0200031103"}));

// An empty texts field is an expectation too: the error must appear in the error file without any
// "Error: " line reaching the callback. The length is what the faulty line reserves, which can
// differ from the size of a correct instruction.
struct ErrorCase {
    const char *line;   // at address 0; a nop follows on line 2
    const char *bits;   // the error file's texts
    const char *texts;  // the "Error: ..." callback texts
    int length;         // bytes the line takes (the nop's address)
};

class Tovan51ErrorFamilies : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(Tovan51ErrorFamilies, ReportAndKeepLaterAddresses)
{
    const ErrorCase &c = GetParam();
    Assembly run = assemble(std::string(c.line) + "\n\tnop\n");
    EXPECT_EQ(errorBits(run), c.bits);
    EXPECT_EQ(errorTexts(run), c.texts);
    EXPECT_EQ(mapAddress(run, 2), c.length);
    // Texts are joined by '|', so the separators plus one give the number of errors, which must be
    // the run's result. This holds only for rows that expect at least one error, since an empty
    // bits field would also count as one.
    const std::string bits = c.bits;
    EXPECT_EQ(run.result, std::count(bits.begin(), bits.end(), '|') + 1);
}

// The range rows count from the following instruction. The jnc at 0 takes 2 bytes, so a target of
// 200 is 198 away, and cjne with its 3 bytes is 197 away, both beyond 127. For ajmp 800h the next
// address is 2, which lies in the block 0 to 7FFh, so the target is one past its end. The length
// can depend on the operand: djnz reserves 2 bytes for a register but 3 for a direct address. A
// line whose op code is unknown reserves none.
INSTANTIATE_TEST_SUITE_P(
    EveryFamily, Tovan51ErrorFamilies,
    ::testing::Values(
        // no operand
        ErrorCase{"\tnop 5", "Unexpected Operand(s)", "Error: unexpected operand", 1},
        ErrorCase{"\treti a", "Unexpected Operand(s)", "Error: unexpected operand", 1},
        // accumulator only, pair only
        ErrorCase{"\trl", "Operand Expected", "Error: operand expected", 1},
        ErrorCase{"\tda b", "Illegal Operand", "Error: illegal operand", 1},
        ErrorCase{"\tswap a,b", "Unexpected Operand(s)", "Error: unexpected operand", 1},
        ErrorCase{"\tmul a", "Illegal Operand", "Error: illegal operand", 1},
        ErrorCase{"\tdiv", "Operand Expected", "Error: operand expected", 1},
        // one direct
        ErrorCase{"\tpush", "Operand Expected", "Error: operand expected", 2},
        ErrorCase{"\tpop 30h,31h", "Too Many Operands", "", 2},
        // arithmetic and logic
        ErrorCase{"\tadd a", "Operand Expected", "Error: operand expected", 1},
        ErrorCase{"\tsubb", "Operand Expected", "Error: operand expected", 1},
        ErrorCase{"\taddc a,30h,1", "Too Many Operands", "", 2},
        ErrorCase{"\tadd r0,a", "Unresolved Operand(s)", "", 2},
        ErrorCase{"\tadd a,r8", "Unresolved Operand(s)", "", 2}, ErrorCase{"\torl c,a", "Unresolved Operand(s)", "", 2},
        ErrorCase{"\txch a,#5", "Illegal Operand", "", 1}, ErrorCase{"\txchd a,r1", "Illegal Operand", "", 1},
        // increment
        ErrorCase{"\tinc", "Operand Expected", "Error: operand expected", 1},
        ErrorCase{"\tdec a,b", "Too Many Operands", "Error: too many operands", 1},
        ErrorCase{"\tdec dptr", "Unresolved Operand(s)", "", 2},
        // long
        ErrorCase{"\tlcall", "Operand Expected", "Error: operand expected", 3},
        ErrorCase{"\tljmp 1,2", "Too Many Operands", "Error: too many operands", 3},
        // 11-bit
        ErrorCase{"\tacall", "Operand Expected", "Error: operand expected", 2},
        ErrorCase{"\tajmp 800h", "Attempt to Branch Out of Bounds", "", 2},
        ErrorCase{"\tacall 1,2", "Too Many Operands", "Error: too many operands", 2},
        // relative
        ErrorCase{"\tsjmp", "Operand Expected", "Error: operand expected", 2},
        ErrorCase{"\tjz 1,2", "Too Many Operands", "Error: too many operands", 2},
        ErrorCase{"\tjnc 200", "Attempt to Branch Out of Bounds", "Error: attempt to branch too far", 2},
        // bit and relative
        ErrorCase{"\tjb p1.0", "Operand Expected", "Error: operand expected", 3},
        ErrorCase{"\tjnb p1.0,0,1", "Too Many Operands", "Error: too many operands", 3},
        // bit
        ErrorCase{"\tsetb", "Operand Expected", "Error: operand expected", 1},
        ErrorCase{"\tclr a,c", "Too Many Operands", "Error: too many operands", 1},
        ErrorCase{"\tcpl p1.0,c", "Too Many Operands", "Error: too many operands", 2},
        // cjne
        ErrorCase{"\tcjne a,#1", "Operand Expected", "", 3}, ErrorCase{"\tcjne r0,30h,0", "Illegal Operand", "", 3},
        ErrorCase{"\tcjne 30h,#1,0", "Illegal Operand", "", 3},
        ErrorCase{"\tcjne a,#1,200", "Attempt to Branch Out of Bounds", "Error: attempt to branch too far", 3},
        // djnz
        ErrorCase{"\tdjnz r7", "Operand Expected", "", 2}, ErrorCase{"\tdjnz 30h", "Operand Expected", "", 3},
        ErrorCase{"\tdjnz r1,0,1", "Too Many Operands", "", 2},
        ErrorCase{"\tdjnz 30h,200", "Attempt to Branch Out of Bounds", "Error: attempt to branch too far", 3},
        // jmp
        ErrorCase{"\tjmp", "Operand Expected", "Error: operand expected", 1},
        ErrorCase{"\tjmp table", "Illegal Operand", "", 1},
        ErrorCase{"\tjmp @a+dptr,1", "Too Many Operands", "Error: too many operands", 1},
        // mov
        ErrorCase{"\tmov a", "Operand Expected", "Error: operand expected", 1},
        ErrorCase{"\tmov dptr,1234h", "Illegal Operand", "Error: illegal operand", 3},
        ErrorCase{"\tmov a,@r2", "Illegal Operand", "", 1}, ErrorCase{"\tmov a,r8", "Illegal Operand", "", 1},
        ErrorCase{"\tmov a,b,c", "Too Many Operands", "Error: too many operands", 2},
        ErrorCase{"\tmov a,#300", "Unresolved Operand(s)", "", 2},
        ErrorCase{"\tmov a,#FFh", "Unresolved Operand(s)", "", 2},
        // movc, movx
        ErrorCase{"\tmovc a", "Operand Expected", "Error: operand expected", 1},
        ErrorCase{"\tmovc b,@a+dptr", "Illegal Operand", "Error: illegal operand", 1},
        ErrorCase{"\tmovc a,@dptr", "Illegal Operand", "", 1},
        ErrorCase{"\tmovx a,@a+pc,1", "Too Many Operands", "Error: too many operands", 1},
        ErrorCase{"\tmovx a,@r2", "Illegal Operand", "", 1},
        // split and op code
        ErrorCase{"\tnop ,,,", "Too Many Operands", "", 0}, ErrorCase{"\tfrob a", "Illegal Op Code", "", 0},
        ErrorCase{"x\tfrob a", "Illegal Op Code", "", 0}));

TEST(Tovan51RelativeRange, ReachesExactlyMinus128ToPlus127)
{
    // sjmp at 0: +127 encodes, +128 does not; backwards -128 encodes, -129 does not.
    Assembly forward = assemble("\tsjmp far\n\torg 81h\nfar:\tnop\n\tsjmp far2\n\torg 104h\nfar2:\tnop\n");
    EXPECT_EQ(bytesAt(forward, 0, 2), (std::vector<std::uint8_t>{0x80, 0x7F}));
    // This has to be an ASSERT, because the next check reads element 0 and must not run on an
    // empty list.
    ASSERT_EQ(errorLines(forward).size(), 1u);
    EXPECT_NE(errorLines(forward)[0].find("\t4\tAttempt to Branch Out of Bounds"), std::string::npos);
    EXPECT_NE(forward.messages.find("Error: attempt to branch too far"), std::string::npos);

    Assembly backward = assemble("back:\tnop\n\torg 7Eh\n\tsjmp back\n\tsjmp back\n");
    EXPECT_EQ(bytesAt(backward, 0x7E, 2), (std::vector<std::uint8_t>{0x80, 0x80}));
    ASSERT_EQ(errorLines(backward).size(), 1u);
    EXPECT_NE(errorLines(backward)[0].find("\t4\tAttempt to Branch Out of Bounds"), std::string::npos);
}

// An 11-bit jump replaces only the low 11 bits of the next instruction's address, so both must lie
// in the same 2 KB block. The first target has those bits all zero, hence 01 00. The acall at
// 0FFEh is followed by 1000h, so even the near target 0FFFh lies in the block before and is
// refused.
TEST(Tovan51AbsoluteRange, TargetMustShareTheNextInstructionsBlock)
{
    // At 7FEh the next instruction is at 800h: the block of 800h counts.
    Assembly run = assemble("\torg 7FEh\n\tajmp 800h\n\torg 0FFEh\n\tacall 0FFFh\n");
    EXPECT_EQ(bytesAt(run, 0x7FE, 2), (std::vector<std::uint8_t>{0x01, 0x00}));
    ASSERT_EQ(errorLines(run).size(), 1u);
    EXPECT_NE(errorLines(run)[0].find("\t4\tAttempt to Branch Out of Bounds"), std::string::npos);
    // Unlike a relative jump that is too far, this error goes to the error file without an "Error:
    // " text for the callback.
    EXPECT_EQ(run.messages.find("Error: "), std::string::npos);
}

}  // namespace
}  // namespace tovan51::testing
