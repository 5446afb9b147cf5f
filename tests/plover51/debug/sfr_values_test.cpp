// The SFR definition file, the Watch dialog's address check and the values
// typed into the SFR and watch lists: plain parts, tables of cases.

#include "plover51/debug/sfr_file.h"
#include "plover51/debug/value_edit.h"
#include "plover51/debug/watch_address.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

using namespace plover51;

namespace {

// Builds the expected result of a plain "data" line: no register name, bit -1 for a whole byte, 0
// as the bit address, and the SFR space. Entries for bits are spelled out in the tables because
// those fields differ.
SfrDefinition byteAt(std::string name, std::uint16_t address)
{
    return {std::move(name), {}, address, -1, 0, SfrSpace};
}

}  // namespace

TEST(SfrDefinitionFile, EachLineReadsOrIsSkipped)
{
    // Each text is parsed as a whole file, so a bit line can refer to a register defined on an
    // earlier line. Bit addresses split into byte and bit: 0x91 lies in byte 0x90 as bit 1, and
    // the ".2" after it is dropped because no register matches; 2BH is 32 + 11, so byte 20H + 1...
    // gives 0x25, bit 3.
    const struct {
        const char *text;
        // In file order; an empty list means that no line was usable. A bad line does not stop the
        // parse: with "CY bit PSW.7" ahead of its register, CY is dropped and PSW is still read.
        std::vector<SfrDefinition> entries;
    } cases[] = {
        // The four forms of a line.
        {"ACC data 0E0H", {byteAt("ACC", 0xE0)}},
        {"PSW\tdata\t0D0h\nCY bit PSW.7", {byteAt("PSW", 0xD0), {"CY", "PSW", 0xD0, 7, 0, SfrSpace}}},
        {"P1 bit 90h", {{"P1", "", 0x90, 0, 0x90, SfrSpace}}},
        {"T2EX bit 0x91.2", {{"T2EX", "", 0x90, 1, 0x91, SfrSpace}}},
        // Number forms: decimal, 0x, trailing H; registers compared without case.
        {"B data 240 ; the B register\npsw DATA 0xd0\nF0 Bit Psw.5",
         {byteAt("B", 0xF0), byteAt("psw", 0xD0), {"F0", "psw", 0xD0, 5, 0, SfrSpace}}},
        // A register bit up to 15; beyond it the text before the dot is the
        // bit address.
        {"ACC data 0E0H\nHI bit ACC.15\nX bit 0E1H.16",
         {byteAt("ACC", 0xE0), {"HI", "ACC", 0xE0, 15, 0, SfrSpace}, {"X", "", 0xE0, 1, 0xE1, SfrSpace}}},
        // Bits 00-7F lie in the bytes 20H-2FH of internal data.
        {"FLAG bit 2BH\nLAST bit 7FH",
         {{"FLAG", "", 0x25, 3, 0x2B, IDataSpace}, {"LAST", "", 0x2F, 7, 0x7F, IDataSpace}}},
        // Malformed: too few words, a dotted or bad number, an unknown kind,
        // a register not defined before, an address beyond the SFRs, a
        // commented-out word.
        {"ACC data", {}},
        {"ACC data 0E0.1H", {}},
        {"ACC data 0EGH", {}},
        {"ACC sbit 0E0H", {}},
        {"CY bit PSW.7\nPSW data 0D0H", {byteAt("PSW", 0xD0)}},
        {"CY bit PSW.x", {}},
        {"BIG data 100H\nHUGE data 99999999999", {}},
        {"FAR bit 100H", {}},
        {"ACC data ; 0E0H", {}},
        {"", {}},
        {"\r\n\t \r\n", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseSfrDefinitions(c.text), c.entries) << c.text;
}

TEST(SfrDefinitionFile, LineEndsAndOverlongLines)
{
    // A lone CR, a CR LF pair and the end of the text each finish a line, so the last definition
    // needs no line end.
    EXPECT_EQ(ParseSfrDefinitions("A data 1\rB data 2\r\nC data 3").size(), 3u);
    // The text before the dashes is 15 characters, which makes 515 in total. The excess is only
    // comment, yet the line is dropped whole, although its definition comes first.
    const std::string longLine = "LONG data 80H ;" + std::string(500, '-');
    EXPECT_TRUE(ParseSfrDefinitions(longLine).empty()) << "longer than 511 characters";
    // Cut to exactly 511 characters the same line is read, which fixes the limit as inclusive.
    EXPECT_EQ(ParseSfrDefinitions(longLine.substr(0, 511)).size(), 1u);
}

TEST(SfrDefinitionFile, LoadsIntoOneByteValuesOrNothing)
{
    suite_test::ScratchDir scratch;
    const std::string path = SfrDefinitionPath(scratch.path().string(), 52);
    EXPECT_EQ(path, (scratch.path() / "sfr52.inc").string());
    // A directory that already ends in a slash gets no second one.
    EXPECT_EQ(SfrDefinitionPath("/inc/", 51), "/inc/sfr51.inc");
    // Has to run before the file is written below, while the path still names nothing.
    EXPECT_TRUE(LoadSfrDefinitionFile(path, nullptr).empty()) << "a missing file";

    suite_test::ScratchDir::writeFile(path, "P1 data 90H\r\nP1_3 bit P1.3\r\nTF2 bit 0CFH\r\n");
    const WatchList list = LoadSfrDefinitionFile(path, nullptr);
    // Fatal on a mismatch, because the lines below index the list up to 2.
    ASSERT_EQ(list.size(), 3u);
    // A bit defined through a register is shown as register and bit; one defined by number, as the
    // next check shows, keeps its bit address 0xCF instead of its byte 0xC8 and bit 7.
    EXPECT_EQ(list[1]->AddressText(), "P1.3");
    EXPECT_EQ(list[2]->AddressText(), "0xCF");
    for (const auto &v : list) {
        EXPECT_EQ(v->space(), SfrSpace);
        EXPECT_FALSE(v->IsWord());
    }
}

TEST(WatchDialogCheck, AddressSpaceAndWidthFitTogether)
{
    using W = WatchWidth;
    // Undotted numbers follow their prefix or suffix, so 4660 is decimal and equals 0x1234, while
    // the byte before a dot is hexadecimal even without one: "20.3" is byte 0x20, bit 3. A bit
    // address such as 0x25 is 4 * 8 + 5, hence byte 0x20 + 4, bit 5. A word at 0xFFFF is refused
    // because its second byte would lie beyond the address range.
    const struct {
        const char *address;
        int space;
        W width;
        const char *error;
        // Byte address, bit number or -1, space, and whether it is a word.
        WatchPlace place;
    } cases[] = {
        {"", IDataSpace, W::Byte, "An address is required", {}},
        {"  ", IDataSpace, W::Byte, "An address is required", {}},
        {"0x1234", XDataSpace, W::Word, "", {0x1234, -1, XDataSpace, true}},
        {"1234H", CodeSpace, W::Byte, "", {0x1234, -1, CodeSpace, false}},
        {"4660", CodeSpace, W::Byte, "", {0x1234, -1, CodeSpace, false}},
        // A bit address: 00-7F in the bytes from 20H, 80-FF in the SFRs.
        {"0x25", IDataSpace, W::Bit, "", {0x24, 5, IDataSpace, false}},
        {"2BH", IDataSpace, W::Bit, "", {0x25, 3, IDataSpace, false}},
        {"0x93", SfrSpace, W::Bit, "", {0x90, 3, SfrSpace, false}},
        // A byte, a dot and a bit: always a bit.
        {"20.3", IDataSpace, W::Bit, "", {0x20, 3, IDataSpace, false}},
        {"0xD0.7", SfrSpace, W::Bit, "", {0xD0, 7, SfrSpace, false}},
        {"20.3", IDataSpace, W::Byte, "Address implies bit variable but the \"Bit\" button is not active", {}},
        {"20.8", IDataSpace, W::Bit, "Invalid address", {}},
        {"2G.1", IDataSpace, W::Bit, "Invalid address", {}},
        {"ACC", SfrSpace, W::Byte, "Invalid address", {}},
        {"0x90",
         IDataSpace,
         W::Bit,
         "Address implies bit-addressible SFR memory but the \"Sfr\" button is not active",
         {}},
        {"0x25",
         SfrSpace,
         W::Bit,
         "Address implies bit-addressible internal memory but the \"Internal\" button is not active",
         {}},
        {"0x10000", XDataSpace, W::Byte, "Address should be in the range [0x0000..0xFFFF]", {}},
        {"0x100", IDataSpace, W::Byte, "Address should be in the range [0x00..0xFF]", {}},
        {"0x100.1", SfrSpace, W::Bit, "Address should be in the range [0x00..0xFF]", {}},
        {"0x7F", SfrSpace, W::Byte, "Address should be in range [0x80..0xFF]", {}},
        {"0xFFFF", XDataSpace, W::Word, "Word addresses should be in the range [0x0000..0xFFFE]", {}},
        {"0xFFFF", CodeSpace, W::Byte, "", {0xFFFF, -1, CodeSpace, false}},
    };
    for (const auto &c : cases) {
        const WatchCheck check = CheckWatchAddress(c.address, c.space, c.width);
        EXPECT_EQ(check.error, c.error) << c.address;
        // A refused address has no agreed place, so the place is compared only when the error text
        // is empty.
        if (check.error.empty()) {
            EXPECT_EQ(check.place, c.place) << c.address;
        }
    }
}

TEST(ValueEdits, TheSfrListReadsHexadecimal)
{
    // "10" gives sixteen here, unlike in the watch list. "100" is returned although it exceeds a
    // byte, since the range is judged separately by ValueLimitMessage; no value means unreadable
    // text, which differs from a typed zero.
    const struct {
        const char *text;
        std::optional<long long> value;
    } cases[] = {
        {"1A", 0x1A},   {"0x1A", 0x1A},     {" ff ", 0xFF},       {"10", 0x10},
        {"100", 0x100}, {"", std::nullopt}, {"1Z", std::nullopt}, {"-1", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReadSfrValueText(c.text), c.value) << c.text;
}

TEST(ValueEdits, TheWatchListReadsDecimalFirst)
{
    const struct {
        const char *text;
        // Matters only for text that is not wholly decimal: "10" stays ten in both columns, while
        // "1A" gives 1 or 0x1A. "AB" has no leading decimal digits, so even the decimal column
        // reads it as hexadecimal.
        bool hexColumn;
        std::optional<long long> value;
    } cases[] = {
        {"10", false, 10},
        {"10", true, 10},
        // Not wholly decimal: in a decimal column the number that starts it,
        // in a hexadecimal column the hexadecimal reading.
        {"1A", false, 1},
        {"1A", true, 0x1A},
        {"0x1A", true, 0x1A},
        {"AB", false, 0xAB},
        {"-3", false, -3},
        {"", false, std::nullopt},
        {"xyz", true, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReadWatchValueText(c.text, c.hexColumn), c.value) << c.text << (c.hexColumn ? " hex" : " dec");
}

TEST(ValueEdits, LimitsAndTheirMessagesPerList)
{
    // The byte and the word share address 0x30, so their different limits come from the last
    // argument, 1 for a word. The bit entry is marked by its bit number 7 in place of -1.
    const MEMVAL byte(nullptr, IDataSpace, "b", 0x30, "", -1, 0, 0);
    const MEMVAL word(nullptr, XDataSpace, "w", 0x30, "", -1, 0, 1);
    const MEMVAL bit(nullptr, SfrSpace, "c", 0xD0, "PSW", 7, 0, 0);
    const struct {
        // A reference, so the three entries above must be declared before the table and outlive
        // it.
        const MEMVAL &entry;
        long long value;
        const char *sfr;
        const char *watch;
    } cases[] = {
        {byte, 0xFF, nullptr, nullptr},
        {byte, 0x100, "Byte value should be between 0x00 .. 0xFF", "Byte value should be in the range [0x00..0xFF]"},
        {byte, -1, "Byte value should be between 0x00 .. 0xFF", "Byte value should be in the range [0x00..0xFF]"},
        {word, 0xFFFF, nullptr, nullptr},
        {word, 0x10000, "Word value should be between 0x00 .. 0xFFFF",
         "Word value should be in the range [0x00..0xFFFF]"},
        {bit, 1, nullptr, nullptr},
        {bit, 2, "Bit value should be either 0 or 1", "Bit value should be either 0 or 1"},
    };
    // A null message means the value fits. Turning both sides into strings compares the wording
    // instead of pointers, and avoids building a std::string from null.
    const auto text = [](const char *m) { return std::string(m != nullptr ? m : "fits"); };
    for (const auto &c : cases) {
        // Both lists accept and refuse the same values here; the last argument changes only the
        // wording for bytes and words.
        EXPECT_EQ(text(ValueLimitMessage(c.entry, c.value, ValueList::Sfr)), text(c.sfr)) << c.value;
        EXPECT_EQ(text(ValueLimitMessage(c.entry, c.value, ValueList::Watch)), text(c.watch)) << c.value;
    }
}
