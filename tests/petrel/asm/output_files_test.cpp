// The files beside the source: the listing's layout, the symbol and link
// files, and the hex records as srec_info reads them.

#include "assembler_fixture.h"
#include "child_process.h"
#include "tests/support/write_failures.h"

#include <fstream>
#include <sstream>

namespace petrel::testing {
namespace {

using Lines = std::vector<std::string>;

std::string readData(const std::string &name)
{
    std::ifstream in(std::string(SUITE_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string replaceAll(std::string text, const std::string &from, const std::string &to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The 48-byte link record of a name.
std::string linkRecord(std::int32_t value, std::int32_t address, const std::string &name)
{
    std::string record(48, '\0');
    for (int i = 0; i < 4; ++i) {
        record[4 + i] = static_cast<char>(static_cast<std::uint32_t>(value) >> (8 * i));
        record[8 + i] = static_cast<char>(static_cast<std::uint32_t>(address) >> (8 * i));
    }
    record.replace(12, name.size(), name);
    return record;
}

class GoldenFiles : public AssemblerTest {
protected:
    void SetUp() override
    {
        dir.write("listing.a51", readData("listing.a51"));
        dir.write("listing.inc", readData("listing.inc"));
        run("listing.a51");
    }
};

TEST_F(GoldenFiles, Listing)
{
    const std::string listing = replaceAll(dir.read("listing.LST"), dir.path().string(), "<DIR>");
    EXPECT_EQ(listing, readData("listing.LST"));
}

TEST_F(GoldenFiles, OutputList)
{
    EXPECT_EQ(messages(),
              (Lines{
                  "Error: listing.a51 (22):  Unknown destination operand.",
                  "Error: listing.a51 (26):  Label/Symbol: START has already been declared.",
                  "Error: listing.a51 (29):  Invalid instruction -> BOGUS",
                  "Error: listing.a51 (20):  Undefined symbol/label: NOWHERE",
                  "Warning: listing.a51 (21):  Immediate data to large to fit in a single byte",
              }));
    EXPECT_EQ(output.lines.back(), "Done - 4 error(s), 1 warning(s)");
}

TEST_F(GoldenFiles, SymbolFile)
{
    EXPECT_EQ(dir.read("listing.SYM"),
              "COUNT          3\r\n"
              "FLAG           1\r\n"
              "BUFFER         0\r\n"
              "START 256\r\n"
              "LOOP 262\r\n"
              "INNER 287\r\n"
              "NEXT 295\r\n"
              "BREAK 296\r\n");
}

TEST_F(GoldenFiles, LinkFile)
{
    EXPECT_EQ(dir.read("listing.LNK"),
              linkRecord(0x127, 0x109, "NEXT") + linkRecord(3, 0x10C, "COUNT") + linkRecord(0x100, 0x10F, "START"));
}

// The hex records' counts and addresses, and srec_info's reading of them.
struct HexLayout {
    const char *source;
    Lines records;       // count and address of each record
    std::string ranges;  // srec_info's data ranges
};

class HexLayouts : public AssemblerTest, public ::testing::WithParamInterface<HexLayout> {};

TEST_P(HexLayouts, RecordsAndImage)
{
    dir.write("more.inc", " DB 9\n END\n");
    assemble(GetParam().source);
    const std::string hex = dir.read("prog.HEX");
    Lines records;
    std::istringstream lines(hex);
    for (std::string line; std::getline(lines, line);) {
        ASSERT_EQ(line.back(), '\r');
        records.push_back(line.substr(1, 6) + (line.substr(7, 2) == "01" ? " end" : ""));
    }
    EXPECT_EQ(records, GetParam().records);
    const tovan51::testing::ChildResult info =
        tovan51::testing::runChild({SUITE_TOOL_SREC_INFO, dir.file("prog.HEX"), "-intel"});
    EXPECT_EQ(info.exitCode, 0) << info.output;
    EXPECT_NE(info.output.find("Data:   " + GetParam().ranges), std::string::npos) << info.output;
}

const HexLayout kHexLayouts[] = {
    {" DB 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20\n END\n",
     {"100000", "040010", "000000 end"},
     "0000 - 0013"},
    {" ORG 100H\n NOP\n", {"010100", "000000 end"}, "0100 - 0100"},
    {" DB 1,2\n ORG 10H\n DB 3\n", {"020000", "010010", "000000 end"}, "0000 - 0001\n        0010 - 0010"},
    {" DS 1\n DB 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\n", {"100000", "000000 end"}, "0000 - 000F"},
    // END in an include writes the pending record but not the end record.
    {" INCLUDE more.inc\n DB 10\n END\n DB 11\n", {"010000", "010001", "000000 end"}, "0000 - 0001"},
    {" ORG 0FFF8H\n DW 1,2,3,4\n ORG 0\n NOP\n",
     {"08FFF8", "010000", "000000 end"},
     "0000 - 0000\n        FFF8 - FFFF"},
};

INSTANTIATE_TEST_SUITE_P(Output, HexLayouts, ::testing::ValuesIn(kHexLayouts));

// The page a listing line lands on, and the listing controls' warnings.
struct PageCase {
    const char *controls;    // before 70 NOP lines
    std::vector<int> lines;  // the listing lines below each page's header (the last page's before the tables)
    Lines messages;
};

class Pages : public AssemblerTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(Pages, Layout)
{
    std::string source = GetParam().controls;
    for (int i = 0; i < 70; ++i)
        source += " NOP\n";
    assemble(source + " END\n");
    const std::string listing = dir.read("prog.LST");
    std::vector<int> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t feed = listing.find('\f', start);
        std::string page = listing.substr(start, feed == std::string::npos ? std::string::npos : feed - start);
        const std::size_t tables = page.find("\r\nDefined Symbols:");
        if (tables != std::string::npos)
            page = page.substr(0, tables);
        int count = 0;
        for (char c : page)
            count += c == '\n';
        lines.push_back(count);
        if (feed == std::string::npos)
            break;
        start = feed + 1;
    }
    EXPECT_EQ(lines, GetParam().lines) << GetParam().controls;
    EXPECT_EQ(messages(), GetParam().messages) << GetParam().controls;
}

// 71 statement lines after the controls; each page's count holds its
// header lines (the top margin).
const PageCase kPages[] = {
    {"", {5 + 57, 5 + 14}, {}},
    {" %BOTMAR 0\n", {5 + 61, 5 + 10}, {}},
    {" %TOPMAR 8\n", {5 + 57, 8 + 14}, {}},  // from the next page on
    {" PAGE 20\n", {5 + 11, 5 + 11, 5 + 11, 5 + 11, 5 + 11, 5 + 11, 5 + 5}, {}},
    {" PAGE 5\n %TOPMAR 3\n %TOPMAR 60\n %BOTMAR 60\n %TITLE none\n %SUBTTL none\n",
     {5 + 57, 5 + 26},  // each message takes a line after its statement
     {"Warning: prog.a51 (1): Specified page length (5) is outside limits (10 - 255).",
      "Warning: prog.a51 (2): Specified top margin (3) is less than the minimum of 4.",
      "Warning: prog.a51 (3): Specified top margin (60) is invalid for current page length.",
      "Warning: prog.a51 (4): Specified bottom margin (60) is invalid for current page length.",
      "Warning: prog.a51 (5): Invalid TITLE format.", "Warning: prog.a51 (6): Invalid SUBTITLE format."}},
};

INSTANTIATE_TEST_SUITE_P(Listing, Pages, ::testing::ValuesIn(kPages));

TEST_F(AssemblerTest, SwitchedOffFilesAreNotWritten)
{
    switches = {false, false, false};
    assemble(" NOP\n");
    EXPECT_EQ(dir.names(), (Lines{"prog.LNK", "prog.a51"}));
}

// Each file that cannot be made is an error of the run, said and counted;
// the run goes on without it.
TEST_F(AssemblerTest, FilesThatCannotBeMadeAreErrorsAndTheRunGoesOn)
{
    for (const char *name : {"prog.LST", "prog.HEX", "prog.SYM", "prog.LNK"})
        dir.write(std::string(name) + "/keep", "");
    assemble(" LJMP 1234H\n");
    EXPECT_EQ(code(0, 3), (std::vector<std::uint8_t>{0x02, 0x12, 0x34}));
    for (const char *name : {"prog.SYM", "prog.LNK", "prog.HEX", "prog.LST"}) {
        const std::string said = "Error: cannot write \"" + dir.file(name) + "\": Is a directory";
        EXPECT_NE(std::find(output.lines.begin(), output.lines.end(), said), output.lines.end()) << said;
    }
    EXPECT_EQ(output.lines.back(), "Done - 4 error(s), 0 warning(s)");
    EXPECT_EQ(dir.names(), (Lines{"prog.HEX", "prog.LNK", "prog.LST", "prog.SYM", "prog.a51"}));
}

// Files that cannot be written whole are not left at all, nor are the
// older ones of their names: they would pass for this run's.
TEST_F(AssemblerTest, FilesThatCannotBeWrittenWholeLeaveNoneOfTheirNames)
{
    std::string source;
    for (int i = 0; i < 100; ++i)
        source += "L" + std::to_string(i) + ": LJMP L" + std::to_string(i) + "\n";
    assemble(source);
    ASSERT_EQ(output.lines.back(), "Done - 0 error(s), 0 warning(s)");
    const Outputs older = outputs();
    {
        // Room for none of the four.
        suite_test::FileSizeLimit full(100);
        run("prog.a51");
    }
    for (const char *name : {"prog.SYM", "prog.LNK", "prog.HEX", "prog.LST"}) {
        const std::string said =
            "Error: cannot write \"" + dir.file(name) + "\": File too large; the older file was removed";
        EXPECT_NE(std::find(output.lines.begin(), output.lines.end(), said), output.lines.end()) << said;
    }
    EXPECT_EQ(output.lines.back(), "Done - 4 error(s), 0 warning(s)");
    EXPECT_EQ(dir.names(), Lines{"prog.a51"});
    EXPECT_FALSE(older.hex.empty());
}

}  // namespace
}  // namespace petrel::testing
