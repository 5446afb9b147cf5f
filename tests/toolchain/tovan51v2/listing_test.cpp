// The listing entries, the symbol report and the hex output.

#include "assemble_helper.h"
#include "hex_output.h"
#include "listing.h"
#include "symbol_report.h"
#include "work_dir.h"

#include <gtest/gtest.h>

using namespace tovan51v2;
using namespace tovan51v2::test;

namespace tovan51v2 {
// GoogleTest finds this by argument-dependent lookup, which is why it stands in the namespace of
// the entry and not in the unnamed one below.
void PrintTo(const ListingEntry &e, std::ostream *out)
{
    // Shows an absent number as a dash, which keeps it apart from a real 0.
    const auto number = [](const std::optional<int> &n) { return n ? std::to_string(*n) : std::string("-"); };
    *out << "{" << number(e.expandedLine) << " " << number(e.sourceLine) << " " << number(e.address) << " "
         << e.object.value_or("-") << " '" << e.text.value_or("-") << "' " << e.heading.value_or("-") << "}";
}
}  // namespace tovan51v2

namespace {

// Sets the heading alone. As entries are compared whole, the fields left empty here are checked to
// be absent too, and the same goes for the helpers below.
ListingEntry heading(const std::string &text)
{
    ListingEntry e;
    e.heading = text;
    return e;
}

// The object text is optional because comments, labels and END are listed with an address but
// without code.
ListingEntry line(int expanded, int source, int address, std::optional<std::string> object, std::string text)
{
    ListingEntry e;
    e.expandedLine = expanded;
    e.sourceLine = source;
    e.address = address;
    e.object = std::move(object);
    e.text = std::move(text);
    return e;
}

// A relocation has no line numbers or address of its own in the listing.
ListingEntry objectOnly(std::string object)
{
    ListingEntry e;
    e.object = std::move(object);
    return e;
}

// Adds the prefix the listing puts before each message, so the test names the bare message.
ListingEntry error(const std::string &message)
{
    ListingEntry e;
    e.text = "***** Error: " + message;
    return e;
}

}  // namespace

// Headings where the source file changes, labels listed with the statement
// of their line, two statements of one line both on that line, relocations
// and errors under their instruction.
TEST(RasmListing, EntriesFollowTheSourceFiles)
{
    WorkDir dir;
    // The sources differ from the expanded text in details the listing has to smooth out: the
    // blanks and tab after MOV A,@R2 and the carriage returns of the include are missing from the
    // expected entries.
    WorkDir::write("main.asm",
                   "EXTRN CODE ext\nstart: MOV A,#1\n#include \"inc.inc\"\nx: NOP NOP\nLCALL ext\n"
                   "MOV A,@R2   \t\nEND\n");
    WorkDir::write("inc.inc", "; in include\r\nlab:\r\n  RET\r\n");
    const std::string expanded = "EXTRN CODE ext\nstart: MOV A,#1\n;\"#inc.inc\"\n; in include\nlab:\n  RET\n"
                                 "x: NOP NOP\nLCALL ext\nMOV A,@R2\nEND\n";
    LineInfo info = LineInfo::fromText("\"#main.asm\"\n1     1\n2     2\n\"#inc.inc\"\n4     1\n5     2\n6     3\n"
                                       "\"#main.asm\"\n7     4\n8     5\n9     6\n10     7\n");
    const Assembled a = assembleText(expanded);
    SourceLines sources;
    // The addresses follow from the lengths: MOV A,#1 takes 0 and 1, RET is at 2, the NOPs at 3
    // and 4, and LCALL at 5 to 7. @R2 is no valid register form, yet its byte E8h is listed and
    // takes up address 8, which puts END at 9.
    const std::vector<ListingEntry> expected = {
        heading("main.xsf"),
        heading("main.asm"),
        line(1, 1, 0, std::nullopt, "EXTRN CODE ext"),
        line(2, 2, 0, "7401", "start: MOV A,#1"),
        heading("inc.inc"),
        line(4, 1, 2, std::nullopt, "; in include"),
        line(5, 2, 2, std::nullopt, "lab:"),
        line(6, 3, 2, "22", "  RET"),
        heading("main.asm"),
        line(7, 4, 3, "00", "x: NOP NOP"),
        line(7, 4, 4, "00", "x: NOP NOP"),
        line(8, 5, 5, "120000", "LCALL ext"),
        objectOnly("0000000840"),
        line(9, 6, 8, "E8", "MOV A,@R2"),
        error("Incorrect register use"),
        line(10, 7, 9, std::nullopt, "END"),
    };
    const std::vector<ListingEntry> entries = ListingEntries(a.lines(), "main.xsf", info, sources);
    // Stops on a wrong count, because the loop indexes both lists.
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k)
        EXPECT_EQ(entries[k], expected[k]) << "entry " << k;
}

TEST(RasmListing, TypeWords)
{
    // Each word is set right-aligned in 13 columns with a blank behind it, and a type with two
    // marks gives two words. The external mark adds no word, and a type without a known mark is
    // "void".
    const std::pair<int, const char *> cases[] = {
        {VT_CODE, "         code "},
        {VT_CODE | VT_EXTERNAL, "         code "},
        {VT_NUMBER | VT_BITSEL, "       number           bit "},
        {VT_IDATA, "indirect data "},
        {VT_XDATA, "external data "},
        {1, "         void "},
        {VT_SET, "          set "},
        {VT_DATA | VT_BIT, "         data           bit "},
    };
    for (const auto &[type, words] : cases)
        EXPECT_EQ(TypeWords(type), words) << std::hex << type;
}

// The three parts come in a fixed order. A relocatable symbol shows its offset and the name of its
// segment, one under CSEG shows "absolute", and an external appears in its own part, not among the
// symbols.
TEST(RasmListing, SymbolReport)
{
    const Assembled a = assembleText("v SEGMENT DATA\nRSEG v\nbuf: DS 2\nEXTRN CODE ext\nCSEG AT 10h\n"
                                     "start: LCALL ext\nPUBLIC start\nEND\n");
    const std::string symbols =
        "\n\n*** Symbols ***\nname                    hex      dec          type     segment\n" + std::string(62, '-') +
        "\n" +
        "buf                  0x0000        0          data     v\n"
        "start                0x0010       16          code     absolute\n";
    const std::string externals =
        "\n\n*** Externals (Imports) ***\nname                    hex      dec          type\n" + std::string(50, '-') +
        "\n" + "ext                  0x0000        0          code \n";
    const std::string publics = "\n\n*** Publics (Exports) ***\nname                    hex      dec          type\n" +
        std::string(50, '-') + "\n" + "start                0x0010       16          code \n";
    EXPECT_EQ(SymbolReportText(*a.assembly), symbols + externals + publics);
}

// NOP at 0 and DB 1,2: the pairs 0000/00 and 0001/0102, one record.
TEST(RasmHexOutput, CodeRecordsBecomeHexRecords)
{
    WorkDir dir;
    // The reserved data at 40h holds no code and gives no record. LJMP 0 at 1000h makes the second
    // one: its bytes sum to 03h + 10h + 02h = 15h, so the checksum is EBh.
    const Assembled a = assembleText("NOP\nDB 1,2\nDSEG AT 40h\nDS 4\nCSEG AT 1000h\nLJMP 0\nEND\n");
    // An empty string means success; otherwise the result is the message. The output name is the
    // given one with its extension replaced.
    ASSERT_EQ(WriteHexFile(a.lines(), "p.xsf"), "");
    EXPECT_EQ(WorkDir::read("p.hex"), ":03000000000102FA\r\n:03100000020000EB\r\n:00000001FF\r\n");
    // A directory of that name makes the write fail.
    std::filesystem::create_directory("q.hex");
    EXPECT_EQ(WriteHexFile(a.lines(), "q.xsf"), "cannot write \"q.hex\": Is a directory");
}
