// Text that is no program at all still gives a run that ends with its
// messages.

#include "assembler_fixture.h"

#include "petrel/asm/predefined_names.h"

#include <random>

namespace petrel::testing {
namespace {

TEST_F(AssemblerTest, ArbitraryTextEndsInAReport)
{
    // The pieces are joined without separators, so they also run together into new words. Among
    // them are unclosed quotes, a bit number out of range, numbers too large for 16 bits, a
    // control character and bytes outside ASCII.
    static const char *const kPieces[] = {"MOV",      "A",
                                          ",",        "#",
                                          "@",        "@R",
                                          "(",        ")",
                                          "'",        "'x'",
                                          "\"",       "$",
                                          ".",        "3",
                                          "0FFH",     "10000H",
                                          "HIGH",     "LOW",
                                          "AND",      "<>",
                                          "+",        "-",
                                          "*",        "/",
                                          "^",        "=",
                                          "%",        " ",
                                          "\t",       ":",
                                          ";",        "DB",
                                          "DW",       "ORG",
                                          "IF",       "ELSE",
                                          "ENDIF",    "INCLUDE",
                                          "EQU",      "BIT",
                                          "SET",      "DS",
                                          "X",        "X.9",
                                          "P1.3",     "CJNE",
                                          "JB",       "ACALL",
                                          "DJNZ",     "R9",
                                          "\xC3\xA9", "\x81",
                                          "\x01",     "PAGE",
                                          "%TITLE",   "END",
                                          "BREAK",    "RADIX",
                                          "0",        "1B",
                                          "'''",      "99999999999999999999999"};
    // The fixed seed repeats the same text on each run with one standard library. Another library
    // may draw different numbers from the distribution, so no exact error count is expected below.
    std::mt19937 random(34);
    std::string source;
    for (int line = 0; line < 3000; ++line) {
        // Zero pieces give an empty line, which belongs to the mix.
        const int pieces = std::uniform_int_distribution<int>(0, 12)(random);
        for (int i = 0; i < pieces; ++i)
            source += kPieces[std::uniform_int_distribution<std::size_t>(0, std::size(kPieces) - 1)(random)];
        source += line % 7 ? "\n" : "\r\n";
    }
    assemble(source, 100);
    EXPECT_FALSE(assembler.IsRunning());
    // The closing line must agree with the counters, however the run got there.
    EXPECT_EQ(output.lines.back(),
              "Done - " + std::to_string(assembler.GetErrorCount()) + " error(s), " +
                  std::to_string(assembler.GetWarningCount()) + " warning(s)");
    EXPECT_GT(assembler.GetErrorCount(), 0);
}

TEST_F(AssemblerTest, BinaryJunkEndsInAReport)
{
    std::mt19937 random(7);
    // The bytes cover the whole range, so zero bytes, \r and \n fall at random places and a zero
    // byte must not be needed to end anything. The numbers are drawn as int because the standard
    // does not allow char as the type of the distribution.
    std::string junk(200000, '\0');
    for (char &c : junk)
        c = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
    assemble(junk);
    EXPECT_FALSE(assembler.IsRunning());
    EXPECT_EQ(output.lines.back(),
              "Done - " + std::to_string(assembler.GetErrorCount()) + " error(s), " +
                  std::to_string(assembler.GetWarningCount()) + " warning(s)");
}

// A line without an end as big as the memory allows would be read whole:
// the reader keeps 64 K characters of a line and says so.
TEST_F(AssemblerTest, AHugeLineIsCutWithAnError)
{
    assemble(" DB 1" + std::string(200000, ' ') + ",2\n INC A\n;" + std::string(100000, 'x'));
    EXPECT_EQ(code(0, 2), (std::vector<std::uint8_t>{0x01, 0x04}));
    // Each long line is reported once although the source is read in two passes, and a comment
    // without a line end is no exception.
    EXPECT_EQ(
        messages(),
        (std::vector<std::string>{"Error: prog.a51 (1):  Line too long: only its first 65536 characters are read",
                                  "Error: prog.a51 (3):  Line too long: only its first 65536 characters are read"}));
}

// Depth alone is no error: 300 files are open inside one another. An include is refused when the
// named file is already open further out, as ping.inc is when pong.inc asks for it.
TEST_F(AssemblerTest, DeepIncludesNestAndALoopIsRefused)
{
    constexpr int kDepth = 300;
    // Each file but the last puts INC A before its include and DEC A after it, so the code shows
    // both the way in and the way back.
    for (int i = 0; i < kDepth; ++i)
        dir.write("n" + std::to_string(i) + ".inc",
                  i + 1 < kDepth ? " INC A\n INCLUDE n" + std::to_string(i + 1) + ".inc\n DEC A\n" : " NOP\n");
    dir.write("ping.inc", " INCLUDE pong.inc\n");
    dir.write("pong.inc", " RL A\n INCLUDE ping.inc\n");
    assemble(" INCLUDE n0.inc\n INCLUDE ping.inc\n RET\n");
    EXPECT_EQ(code(0, 1), std::vector<std::uint8_t>{0x04});
    // The 299 INC A fill addresses 0 to 298, the innermost NOP is at 299, and the 299 DEC A fill
    // 300 to 598.
    EXPECT_EQ(code(kDepth - 1, 2), (std::vector<std::uint8_t>{0x00, 0x14}));
    // RL A from pong.inc is therefore at 599, and the RET of prog.a51 at 600 shows that the run
    // goes on after the refusal.
    EXPECT_EQ(code(2 * kDepth - 1, 2), (std::vector<std::uint8_t>{0x23, 0x22}));
    EXPECT_EQ(messages(), std::vector<std::string>{"Error: pong.inc (2): Unable to open include file: ping.inc"});
}

TEST(PredefinedNames, Tables)
{
    // Valid indexes run from 0 to the count less one. An index outside the table, negative or too
    // large, gives a null pointer, so a caller can walk a table until it gets null.
    ASSERT_EQ(GetSfrCount(), 27);
    ASSERT_EQ(GetBitCount(), 132);
    EXPECT_EQ(GetSfrName(0)->name, "P0");
    EXPECT_EQ(GetSfrName(26)->address, 0xF0);
    EXPECT_EQ(GetSfrName(27), nullptr);
    EXPECT_EQ(GetSfrName(-1), nullptr);
    EXPECT_EQ(GetBitName(0)->name, "P0.0");
    EXPECT_EQ(GetBitName(16)->name, "IT0");
    EXPECT_EQ(GetBitName(131)->name, "CY");
    EXPECT_EQ(GetBitName(131)->address, 0xD7);
    EXPECT_EQ(GetBitName(132), nullptr);
    // Lookup ignores case and also takes the form register.bit. For these registers the bit
    // address is the byte address plus the bit number: T2CON is at C8H, so T2CON.7 is CFH.
    EXPECT_EQ(FindPredefinedBit("ea"), 0xAF);
    EXPECT_EQ(FindPredefinedBit("t2con.7"), 0xCF);
    EXPECT_EQ(FindPredefinedSfr("Rcap2H"), 0xCB);
    // R0 is a working register and not a special function register, so the lookup must come back
    // empty.
    EXPECT_EQ(FindPredefinedSfr("R0"), std::nullopt);
}

}  // namespace
}  // namespace petrel::testing
