// Typed values and watches read through the real assembler's operands: the
// setters with their messages and side effects, resolving, formatting and
// writing watches.
#include "petrel/asm/assembler.h"
#include "petrel/asm/assembler_operands.h"
#include "petrel/sim/radix_code.h"
#include "petrel/sim/value_format.h"
#include "program.h"
#include "tests/support/scratch_dir.h"

namespace petrel::testing {
namespace {

// Drops the assembler's messages; the fixture judges an assembly by its error count alone.
class DiscardedOutput final : public AssemblerOutput {
public:
    void Clear() override {}
    void AddLine(std::string_view) override {}
};

// The symbols cover the kinds the tests type: COUNTER is an address beyond the internal RAM, COUNT
// a value that fits a byte, and the rest are bits. Bit address 0F7H is bit 7 of the byte at F0H,
// which is B.
constexpr const char *kProgram = "COUNTER EQU 1000H\n"
                                 "COUNT   EQU 250\n"
                                 "LED     BIT P1.0\n"
                                 "FLAG    BIT 20H.3\n"
                                 "HIGHBIT BIT 0F7H\n"
                                 "        ORG 0\n"
                                 "START:  SJMP START\n"
                                 "        END\n";

// Assembles kProgram before each test, so that texts typed into the simulator can use its symbols.
// The simulator itself comes from SessionTest.
class Operands : public SessionTest {
protected:
    // The members declared below are already constructed when this body runs, so it may use the
    // folder and the assembler.
    Operands() { assembleText(kProgram); }

    // May be called again within a test to replace the program. The fatal assertion needs a
    // function returning void, which a constructor can't offer, and on failure it leaves only this
    // function, not the calling test.
    void assembleText(const std::string &text)
    {
        suite_test::ScratchDir::writeFile(folder / "prog.a51", text);
        assembler.Start(folder / "prog.a51", OutputSwitches{false, false, false});
        // Step does one piece of the work and returns false when none is left; Finish must come
        // after that.
        while (assembler.Step()) {}
        assembler.Finish();
        ASSERT_EQ(assembler.GetErrorCount(), 0);
    }

    suite_test::ScratchDir folder;
    // Declared before the assembler, which is constructed with a reference to it; members are
    // built in order of declaration and destroyed in reverse.
    DiscardedOutput output;
    CAssembler assembler{sim, output};
    // No test calls this object directly. It is built over both the assembler and the simulator,
    // so it must come after the assembler here.
    AssemblerOperands operands{assembler, sim};
};

TEST_F(Operands, SettersStoreTypedValuesCutToTheTargetOrRefuseTheRow)
{
    auto &s = sim.Cpu().state();
    sim.Cpu().WriteDirect(core51::PSW, 0x08);  // bank 1
    // The setters run while the table is built, from top to bottom, and their messages are stored;
    // the state is checked after the loop. An empty message means the text was accepted.
    const struct {
        const char *name;
        std::string message;
        const char *expected;
    } cases[] = {
        {"R3 of the bank", sim.SetRegisterText(5, "55H"), ""},
        {"PC", sim.SetRegisterText(11, "1234H"), ""},
        {"DPTR", sim.SetRegisterText(12, "0ABCDH"), ""},
        {"A from a symbol", sim.SetRegisterText(0, "COUNT"), ""},
        {"register 13", sim.SetRegisterText(13, "1"), "Unknown register."},
        {"port", sim.SetPortText(2, "0F0H"), ""},
        {"port 4", sim.SetPortText(4, "1"), "Unknown port."},
        {"T0 pair", sim.SetControlRegisterText(9, "1234H"), ""},
        {"row 13", sim.SetControlRegisterText(13, "1"), "Invalid location."},
        {"direct cut to a byte", sim.SetDramText(0x30, "1234H"), ""},
        {"direct 256", sim.SetDramText(0x100, "1"), "Invalid RAM address"},
        {"indirect upper", sim.SetIramText(0x90, "77H"), ""},
        {"indirect -1", sim.SetIramText(-1, "1"), "Invalid RAM address"},
        {"external", sim.SetXramText(0xFFFF, "12H"), ""},
        {"external 10000H", sim.SetXramText(0x10000, "1"), "Invalid external RAM address."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.message, c.expected) << c.name;
    // Register 5 is R3, and bank 1 starts at 08H, so the byte is 08H + 3 = 0BH.
    EXPECT_EQ(s.direct[0x0B], 0x55);
    EXPECT_EQ(s.pc, 0x1234);
    // A typed PC moves the run target too, as PutRegister does.
    EXPECT_EQ(sim.GetRunTarget(), 0x1234);
    EXPECT_EQ(s.direct[core51::DPH], 0xAB);
    EXPECT_EQ(s.direct[core51::DPL], 0xCD);
    EXPECT_EQ(s.direct[core51::ACC], 250);
    EXPECT_EQ(s.direct[core51::P2], 0xF0);
    // Row 9 is the timer 0 pair: 1234H puts the low byte 34H in TL0 and the high byte 12H in TH0.
    EXPECT_EQ(s.direct[core51::TL0], 0x34);
    EXPECT_EQ(s.direct[core51::TH0], 0x12);
    // Too large a value is no error for a byte: 1234H loses its high byte.
    EXPECT_EQ(s.direct[0x30], 0x34);
    // Indirect 90H is index 10H of the upper RAM. The same address typed as a direct byte would
    // have reached P1, which is why P1 is checked next.
    EXPECT_EQ(s.upperRam[0x10], 0x77);
    EXPECT_EQ(s.direct[0x90], 0xFF);  // P1 untouched
    EXPECT_EQ(sim.ReadXram(0xFFFF), 0x12);
}

TEST_F(Operands, ATypedValueThatDoesNotEvaluateIsRefusedAndTheOldValueStays)
{
    auto &s = sim.Cpu().state();
    // Known values are put in place first, so that a refused text which still wrote something,
    // such as 0, would be noticed.
    sim.SetPC(0x0123);
    s.direct[0x04] = 0x44;  // R4 of bank 0
    sim.WriteXram(0x10, 0x99);
    // With no radix given, a leading letter makes a symbol, and the message shows it in upper
    // case. The same "c" is the number 0CH when the row is shown in hexadecimal.
    EXPECT_EQ(sim.SetRegisterText(kRegisterPC, "c"), "Undefined symbol/label: C");
    EXPECT_EQ(sim.SetRegisterText(6, "z"), "Undefined symbol/label: Z");
    // A leading digit makes this a number instead of a symbol, and A is no decimal digit.
    EXPECT_EQ(sim.SetDramText(0x30, "12A"), "Invalid digit (for base 10) in number");
    EXPECT_EQ(sim.SetXramText(0x10, "NOWHERE+1"), "Undefined symbol/label: NOWHERE");
    EXPECT_EQ(sim.SetRegisterText(6, "  "), "");  // nothing typed, nothing written
    EXPECT_EQ(s.pc, 0x0123);
    EXPECT_EQ(s.direct[0x04], 0x44);
    EXPECT_EQ(s.direct[0x30], 0x00);
    EXPECT_EQ(sim.ReadXram(0x10), 0x99);

    // The count before adding is the index the new watch will get, since the last argument -1
    // appends it.
    const int row = sim.GetWatchCount();
    sim.SetWatchItem("30H", WatchDirectMemory, WatchByte, 0, "", 0, 0, RadixDefault, -1);
    EXPECT_EQ(sim.SetWatchValue(row, "z"), "Undefined symbol/label: Z");
    EXPECT_EQ(s.direct[0x30], 0x00);
}

TEST_F(Operands, TypedNumbersFollowTheRadixTheRowIsShownIn)
{
    // In a hexadecimal row B and D count as digits, not as suffixes: "1B" is 1BH, and "10D" is
    // 10DH cut to 0DH, where decimal 10 would store 0AH. Suffixes that are no hex digits still
    // work, so "12Q" is octal and gives 10. "12" has no binary reading and falls back to decimal;
    // in an Ascii row a letter stands for its code but "7" for the number 7.
    const struct {
        int radix;
        const char *typed;
        int stored;
    } cases[] = {
        {RadixDecimal, "12", 12},       {RadixDecimal, "0AH", 0x0A},      {RadixHexadecimal, "c", 0x0C},
        {RadixHexadecimal, "1F", 0x1F}, {RadixHexadecimal, "1B", 0x1B},   {RadixHexadecimal, "10D", 0x0D},
        {RadixHexadecimal, "COUNT", 250}, {RadixHexadecimal, "12Q", 10}, {RadixBinary, "101", 5},
        {RadixBinary, "12", 12},        {RadixAscii, "A", 0x41},          {RadixAscii, "7", 7},
    };
    for (const auto &c : cases) {
        // All cases write the same byte, so each result must be checked before the next one is
        // typed.
        EXPECT_EQ(sim.SetDramText(0x30, c.typed, c.radix), "") << c.typed;
        EXPECT_EQ(sim.Cpu().state().direct[0x30], c.stored) << c.typed << " in radix " << c.radix;
    }
    // A pair shows Binary in decimal, and is typed so.
    EXPECT_EQ(TypedRadix(RadixBinary, RadixDecimal, true), RadixDecimal);
    // RadixDefault gives way to the row's default radix, here hexadecimal.
    EXPECT_EQ(TypedRadix(RadixDefault, RadixHexadecimal, true), RadixHexadecimal);
    EXPECT_EQ(sim.SetRegisterText(kRegisterPC, "1F", TypedRadix(RadixHexadecimal, RadixDecimal, true)), "");
    EXPECT_EQ(sim.Cpu().state().pc, 0x1F);
    // A watch reads in its own radix.
    const int row = sim.GetWatchCount();
    // SetWatchValue takes no radix, so "ff" is accepted only because the watch itself is
    // hexadecimal.
    sim.SetWatchItem("31H", WatchDirectMemory, WatchByte, 0, "", 0, 0, RadixHexadecimal, -1);
    EXPECT_EQ(sim.SetWatchValue(row, "ff"), "");
    EXPECT_EQ(sim.Cpu().state().direct[0x31], 0xFF);
}

TEST_F(Operands, WritingSbufStartsATransmissionAndPswSwitchesTheBank)
{
    // 99H is SBUF. A typed value has the side effects of a write by the program, so the byte is
    // also queued for sending.
    EXPECT_EQ(sim.SetDramText(0x99, "41H"), "");
    EXPECT_EQ(sim.Cpu().state().transmitPending, 1);
    EXPECT_EQ(sim.Cpu().state().transmitByte, 0x41);

    // Stored directly while bank 0 is still selected; the row for R0 can show 66H only after the
    // typed PSW has moved the bank base to 18H.
    sim.Cpu().state().direct[0x18] = 0x66;  // R0 of bank 3
    EXPECT_EQ(sim.SetControlRegisterText(0, "18H"), "");
    EXPECT_EQ(sim.FormatRegisterLine(2, RadixHexadecimal, RadixDecimal), " R0  66");
}

TEST_F(Operands, AddressTextsAreClassifiedForTheDialog)
{
    // The fields are resource, format and bit number, with -1 where the text settles nothing. 93H
    // is read as a bit address, bit 3 of the byte at 90H, the same as P1.3, and CY is bit 7 of
    // PSW. COUNTER and the empty text give the default kind.
    const struct {
        const char *text;
        WatchAddressKind kind;
    } cases[] = {
        {"dptr", {WatchRegister, -1, -1}},
        {"ACC", {WatchDirectMemory, -1, -1}},
        {"P1.3", {WatchDirectMemory, WatchBit, 3}},
        {"93H", {WatchDirectMemory, WatchBit, 3}},
        {"CY", {WatchDirectMemory, WatchBit, 7}},
        {"LED", {WatchDirectMemory, WatchBit, 0}},
        {"COUNTER", {}},
        {"", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sim.ParseWatchAddress(c.text), c.kind) << c.text;
}

TEST_F(Operands, WatchesResolveAndShowTheirValues)
{
    auto &s = sim.Cpu().state();
    s.direct[core51::ACC] = 0x41;
    s.direct[core51::P1] = 0x08;  // P1.3
    s.direct[0x20] = 0x08;        // FLAG
    s.direct[0xF0] = 0x80;        // B.7 for HIGHBIT
    s.upperRam[0x10] = 0x5A;
    // These four bytes serve three views. The order lists offsets from the most significant byte
    // down: "1,0" gives 1234, "0,1,2,3" gives 34125678. The string of length 3 takes 34H, 12H and
    // 56H as characters.
    sim.WriteXram(0x1000, 0x34);
    sim.WriteXram(0x1001, 0x12);
    sim.WriteXram(0x1002, 0x56);
    sim.WriteXram(0x1003, 0x78);
    s.cycles = 123456;
    const std::string longName(100, 'Z');
    // Names are padded to five characters and followed by a blank. The address is a register index
    // for registers, 12 for dptr, and a result index for results. A word at 0FFH would need a byte
    // at 100H, so it shows *** although its address resolves.
    const struct {
        const char *expression;
        std::int32_t type, format, bitIndex;
        const char *order;
        std::int32_t nullTerminated, length, radix;
        const char *expected;
        std::int32_t address;
    } cases[] = {
        {"ACC", WatchDirectMemory, WatchByte, 0, "", 0, 0, RadixAscii, "ACC   A", 0xE0},
        {"P1.3", WatchDirectMemory, WatchBit, 0, "", 0, 0, 0, "P1.3  1", 0x90},
        {"93H", WatchDirectMemory, WatchBit, 0, "", 0, 0, 0, "93H   1", 0x90},
        {"LED", WatchDirectMemory, WatchBit, 5, "", 0, 0, 0, "LED   0", 0x90},
        {"FLAG", WatchDirectMemory, WatchBit, 0, "", 0, 0, 0, "FLAG  1", 0x20},
        {"HIGHBIT", WatchDirectMemory, WatchBit, 0, "", 0, 0, 0, "HIGHBIT 1", 0xF0},
        {"90H", WatchIndirectMemory, WatchByte, 0, "", 0, 0, RadixHexadecimal, "90H   5A", 0x90},
        {"COUNTER", WatchExternalMemory, WatchWord, 0, "1,0", 0, 0, RadixHexadecimal, "COUNTER 1234", 0x1000},
        {"COUNTER", WatchExternalMemory, WatchDoubleWord, 0, "0,1,2,3", 0, 0, RadixHexadecimal, "COUNTER 34125678",
         0x1000},
        {"1000H", WatchExternalMemory, WatchString, 0, "", 0, 3, 0, "1000H 4\x12V", 0x1000},
        {"dptr", WatchRegister, WatchWord, 0, "", 0, 0, 0, "dptr  0", 12},
        {"cycles", WatchSimulationResult, WatchByte, 0, "", 0, 0, 0, "cycles 123456", 0},
        {"XYZ", WatchRegister, WatchByte, 0, "", 0, 0, 0, "XYZ   ***", -1},
        {"0FFH", WatchDirectMemory, WatchWord, 0, "", 0, 0, 0, "0FFH  ***", 0xFF},
        {"NOWHERE", WatchNoResource, WatchByte, 0, "", 0, 0, 0, "NOWHERE ***", -1},
    };
    for (const auto &c : cases) {
        // Each case appends a watch, so the row under test is the last one.
        sim.SetWatchItem(c.expression, c.type, c.format, c.bitIndex, c.order, c.nullTerminated, c.length, c.radix, -1);
        const int row = sim.GetWatchCount() - 1;
        EXPECT_EQ(sim.FormatWatchLine(row, RadixDecimal), c.expected) << c.expression;
        EXPECT_EQ(sim.GetWatchItem(row).address, c.address) << c.expression;
    }
    sim.SetWatchItem(longName, WatchRegister, WatchByte, 0, "", 0, 0, 0, -1);
    // A row is cut at 78 characters, so the long name leaves no room for a value.
    EXPECT_EQ(sim.FormatWatchLine(sim.GetWatchCount() - 1, RadixDecimal), std::string(78, 'Z'));
}

TEST_F(Operands, TypedWatchValuesGoToTheirBytes)
{
    auto &s = sim.Cpu().state();
    // Appends a watch in the default radix with bit index 0 and returns its row.
    const auto add = [&](const char *expression, std::int32_t type, std::int32_t format, const char *order,
                         std::int32_t nullTerminated = 0, std::int32_t length = 0) {
        sim.SetWatchItem(expression, type, format, 0, order, nullTerminated, length, 0, -1);
        return sim.GetWatchCount() - 1;
    };
    // The first offset in the order gets the most significant byte: offset 1 takes 12H and offset
    // 0 takes 34H.
    sim.SetWatchValue(add("1000H", WatchExternalMemory, WatchWord, "1,0"), "1234H");
    EXPECT_EQ(sim.ReadXram(0x1000), 0x34);
    EXPECT_EQ(sim.ReadXram(0x1001), 0x12);

    sim.SetWatchValue(add("2000H", WatchExternalMemory, WatchDoubleWord, "3,2,1,0"), "12345678H");
    EXPECT_EQ(sim.ReadXram(0x2000), 0x78);
    EXPECT_EQ(sim.ReadXram(0x2003), 0x12);

    // A string of fixed length is filled up with blanks, and the byte after its four is left
    // alone.
    sim.SetWatchValue(add("3000H", WatchExternalMemory, WatchString, "", 0, 4), "AB");
    EXPECT_EQ(sim.ReadXram(0x3000), 0x41);
    EXPECT_EQ(sim.ReadXram(0x3001), 0x42);
    EXPECT_EQ(sim.ReadXram(0x3002), 0x20);
    EXPECT_EQ(sim.ReadXram(0x3003), 0x20);
    EXPECT_EQ(sim.ReadXram(0x3004), 0x00);

    // A null-terminated string of length 0 takes its size from the text: no blanks are added and a
    // zero follows.
    sim.SetWatchValue(add("3100H", WatchExternalMemory, WatchString, "", 1, 0), "HI");
    EXPECT_EQ(sim.ReadXram(0x3100), 'H');
    EXPECT_EQ(sim.ReadXram(0x3101), 'I');
    EXPECT_EQ(sim.ReadXram(0x3102), 0);

    // P1 reads FFH after reset; clearing bit 3 alone leaves F7H.
    sim.SetWatchValue(add("P1.3", WatchDirectMemory, WatchBit, ""), "0");
    EXPECT_EQ(s.direct[core51::P1], 0xF7);
    sim.SetWatchValue(add("PC", WatchRegister, WatchWord, ""), "1234H");
    EXPECT_EQ(s.pc, 0x1234);
    // A byte watch needs quotes around a character, while the string watches above take their text
    // as typed. At 99H the write again starts a transmission.
    sim.SetWatchValue(add("99H", WatchDirectMemory, WatchByte, ""), "'Z'");
    EXPECT_EQ(s.transmitPending, 1);
    EXPECT_EQ(s.transmitByte, 'Z');

    const int nowhere = add("XYZ", WatchRegister, WatchByte, "");
    sim.SetWatchValue(nowhere, "1");  // unresolved: nothing happens
    EXPECT_EQ(sim.GetWatchItem(nowhere).address, -1);
}

// A loaded WATCH.DAT may name any value: the bytes after the last address
// belong to no resource and take nothing, not even the bytes at its start.
TEST_F(Operands, TypedWatchValuesStopAtTheEndOfTheAddressRange)
{
    // Adding 1 to 7FFFFFFFH would overflow a signed 32-bit address, and 0FFFFH + 1 would come
    // round to 0 if cut to 16 bits. The loop checks bytes 0 to 2, where such a wrap would land.
    const struct {
        const char *expression;
        std::int32_t format;
        const char *order;
        std::int32_t length;
    } cases[] = {
        {"7FFFFFFFH", WatchWord, "0,1", 0}, {"7FFFFFFFH", WatchDoubleWord, "3,2,1,0", 0},
        {"7FFFFFFEH", WatchString, "", 4},  {"0FFFFH", WatchDoubleWord, "0,1,2,3", 0},
        {"0FFFFH", WatchString, "", 3},
    };
    for (const auto &c : cases) {
        sim.SetWatchItem(c.expression, WatchExternalMemory, c.format, 0, c.order, 0, c.length, 0, -1);
        // The number formats read this as a value, the string format as characters.
        sim.SetWatchValue(sim.GetWatchCount() - 1, "12345678H");
        for (std::int32_t address : {0, 1, 2})
            EXPECT_EQ(sim.ReadXram(address), 0) << c.expression;
    }
    // The last case leaves this value: '1' goes to FFFFH, while '2' and '3' would belong at 10000H
    // and 10001H and are dropped.
    EXPECT_EQ(sim.ReadXram(0xFFFF), '1');  // the string's first byte
}

// The watch is set once and never touched again, so the second text is right only if its
// expression is resolved anew after the assembly. The different bytes at 1000H and 2000H tell
// which address was read.
TEST_F(Operands, AfterAssemblingAgainASymbolsWatchShowsItsNewAddress)
{
    sim.WriteXram(0x1000, 1);
    sim.WriteXram(0x2000, 2);
    sim.SetWatchItem("COUNTER", WatchExternalMemory, WatchByte, 0, "", 0, 0, 0, -1);
    EXPECT_EQ(sim.FormatWatchLine(0, RadixDecimal), "COUNTER 1");
    assembleText("COUNTER EQU 2000H\n END\n");
    EXPECT_EQ(sim.FormatWatchLine(0, RadixDecimal), "COUNTER 2");
}

}  // namespace
}  // namespace petrel::testing
