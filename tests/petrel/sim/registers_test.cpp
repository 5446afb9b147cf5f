// Registers by index, the views' row texts and the external-memory caret.
#include "petrel/sim/radix_code.h"
#include "program.h"

namespace petrel::testing {
namespace {

using PetrelSimRegisters = SessionTest;

// Index 0 is A, 1 is B, 2 to 9 are R0 to R7 of the selected bank, 10 is SP, 11 is PC and 12 is
// DPTR. Writing 40H plus the index gives each one its own value, so a mixed-up index shows in the
// checks.
TEST_F(PetrelSimRegisters, GetAndPutRegisterFollowTheBankAndThePairs)
{
    auto &s = sim.Cpu().state();
    // The write goes through WriteDirect because the CPU state holds the bank base in a field of
    // its own beside PSW.
    sim.Cpu().WriteDirect(core51::PSW, 0x10);  // bank 2: R0 at 10H
    for (int i = 0; i < 13; ++i)
        sim.PutRegister(i, 0x40 + i);
    EXPECT_EQ(s.direct[core51::ACC], 0x40);
    EXPECT_EQ(s.direct[core51::B], 0x41);
    EXPECT_EQ(s.direct[0x10], 0x42);
    EXPECT_EQ(s.direct[0x17], 0x49);
    EXPECT_EQ(s.direct[0x02], 0x00);  // bank 0 untouched
    EXPECT_EQ(s.direct[core51::SP], 0x4A);
    EXPECT_EQ(s.pc, 0x4B);
    // Writing PC also moves the run target, so the two stay equal.
    EXPECT_EQ(sim.GetRunTarget(), 0x4B);
    EXPECT_EQ(s.direct[core51::DPL], 0x4C);
    EXPECT_EQ(s.direct[core51::DPH], 0x00);
    // Reading back only after all the writes shows that no later write disturbed an earlier
    // register.
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(sim.GetRegister(i), 0x40 + i) << i;

    sim.PutRegister(kRegisterDPTR, 0x1234);
    // PC holds 16 bits, so 12345H is cut to 2345H.
    sim.PutRegister(kRegisterPC, 0x12345);
    EXPECT_EQ(sim.GetRegister(kRegisterDPTR), 0x1234);
    EXPECT_EQ(sim.GetRegister(kRegisterPC), 0x2345);
    // Register values are never negative, so -1 can't be mistaken for one.
    EXPECT_EQ(sim.GetRegister(13), -1);
    EXPECT_EQ(sim.GetRegister(-1), -1);
    sim.PutRegister(13, 1);  // nothing happens
    EXPECT_EQ(sim.GetRegisterName(12), std::string("DPTR"));
    EXPECT_EQ(sim.GetRegisterName(13), nullptr);
    EXPECT_EQ(sim.GetResultName(1), std::string("Max SP"));
    EXPECT_EQ(sim.GetResultName(2), nullptr);
}

TEST_F(PetrelSimRegisters, AccumulatorWritesKeepTheParityFlag)
{
    // 07H has three bits set, an odd number, so P becomes 1.
    sim.PutRegister(0, 0x07);
    EXPECT_EQ(sim.Cpu().state().direct[core51::PSW] & core51::psw::P, 1);
}

TEST_F(PetrelSimRegisters, ResultsAreTheCycleTotalAndTheHighestStackPointer)
{
    auto &s = sim.Cpu().state();
    s.cycles = 0xFFFFFFF0u;
    s.highestStackPointer = 0x2F;
    // The total comes back as a positive number above the signed 32-bit range; cut to 32 signed
    // bits it would read -16.
    EXPECT_EQ(sim.GetResult(0), 0xFFFFFFF0ll);
    EXPECT_EQ(sim.GetResult(1), 0x2F);
    EXPECT_EQ(sim.GetResult(2), -1);
}

TEST_F(PetrelSimRegisters, RowTexts)
{
    auto &s = sim.Cpu().state();
    sim.Cpu().WriteDirect(core51::PSW, 0x08);  // bank 1
    s.direct[0x0B] = 0x5A;                     // R3 of bank 1
    s.direct[core51::ACC] = 0x41;
    s.pc = 0x0123;
    s.direct[core51::DPH] = 0xAB;
    s.direct[core51::DPL] = 0xCD;
    s.direct[core51::P1] = 0x3C;
    s.direct[core51::TH1] = 0x12;
    s.direct[core51::TL1] = 0x34;
    s.direct[0x7F] = 0x11;
    // Above 7FH one address names two bytes: direct 91H is a special function register location,
    // indirect 91H is upper RAM, whose array starts at 80H and so uses index 11H.
    s.direct[0x91] = 0x22;
    s.upperRam[0x11] = 0x33;  // indirect 91H
    sim.WriteXram(0xFFF0, 0xEE);
    sim.WriteXram(0xFFFF, 0x01);

    // The texts are formatted while this table is built, so the state above must be set first. The
    // first radix is the row's own, the second serves when that is RadixDefault. Pairs show Binary
    // and Ascii in decimal, as ABCDH gives 43981.
    const struct {
        std::string text;
        const char *expected;
    } cases[] = {
        {sim.FormatRegisterLine(0, RadixAscii, RadixDecimal), " A  A"},
        {sim.FormatRegisterLine(5, RadixDefault, RadixHexadecimal), " R3  5A"},
        {sim.FormatRegisterLine(11, RadixHexadecimal, RadixDecimal), " PC  0123"},
        {sim.FormatRegisterLine(12, RadixBinary, RadixDecimal), " DPTR  43981"},
        {sim.FormatRegisterLine(12, RadixDefault, RadixAscii), " DPTR  43981"},
        {sim.FormatRegisterLine(13, RadixDecimal, RadixDecimal), ""},
        {sim.FormatPortLine(1, RadixBinary, RadixDecimal), " P1 00111100"},
        {sim.FormatPortLine(3, RadixDefault, RadixHexadecimal), " P3 FF"},
        {sim.FormatPortLine(4, RadixDecimal, RadixDecimal), ""},
        {sim.FormatControlRegisterLine(0, RadixHexadecimal, RadixDecimal), "PSW   08"},
        {sim.FormatControlRegisterLine(10, RadixHexadecimal, RadixDecimal), "T1    1234"},
        {sim.FormatControlRegisterLine(10, RadixBinary, RadixDecimal), "T1    4660"},
        {sim.FormatControlRegisterLine(13, RadixDecimal, RadixDecimal), ""},
        {sim.FormatDramLine(0x7F, RadixHexadecimal, RadixDecimal), " 7F: 11"},
        {sim.FormatDramLine(0x91, RadixHexadecimal, RadixDecimal), " 91: 22"},
        {sim.FormatIramLine(0x91, RadixHexadecimal, RadixDecimal), " 91: 33"},
        {sim.FormatIramLine(0x7F, RadixDecimal, RadixDecimal), " 7F: 17"},
        {sim.FormatIramLine(0x100, RadixDecimal, RadixDecimal), ""},
        {sim.FormatXramRow(0xFFF), "FFF0: EE 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01"},
        {sim.FormatXramRow(0x1000), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.text, c.expected);
    // Five characters of address and colon plus 16 times a blank and two digits make 53.
    EXPECT_EQ(sim.FormatXramRow(0).size(), 53u);
}

// The first digit is at column 6 and each byte takes three columns, so the byte is (column - 6) /
// 3, held within 0 to 15, plus 16 times the row. Column 9 in row 0 gives 1; column 200 in row 1
// gives 15 + 16 = 31.
TEST(PetrelXramCaret, EitherDigitOrTheBlankAfterNamesTheByte)
{
    const struct {
        int column, row;
        std::int32_t offset;
    } cases[] = {
        {0, 0, 0},   {5, 0, 0},   {6, 0, 0},   {7, 0, 0},    {8, 0, 0},   {9, 0, 1},
        {51, 0, 15}, {52, 0, 15}, {53, 3, 63}, {200, 1, 31}, {-5, 2, 32}, {10, 4095, 0xFFF1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CSimulator::XramCaretToOffset(c.column, c.row), c.offset) << c.column << "," << c.row;
}

}  // namespace
}  // namespace petrel::testing
