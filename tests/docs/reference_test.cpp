// The reference pages against the tables they come from: every mnemonic and
// every operand form of the instruction table has its row with the table's
// bytes, cycles and flags; every opcode its line; every predefined name of
// every processor table its entry.
#include "reference.h"

#include "isa51/flags.h"
#include "isa51/isa51.h"
#include "petrel/asm/predefined_names.h"
#include "toolchain/common/sfr_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace helpgen {
namespace {

// Generates the whole set of pages on each call, so a test calls it once and keeps the result.
std::map<std::string, std::string> pagesByFile()
{
    std::map<std::string, std::string> pages;
    for (const GeneratedPage &page : referencePages())
        pages[page.file] = page.markdown;
    return pages;
}

// Spells an operand the way the reference pages print it. An operand kind not in the map makes
// at() throw, so a new kind must be added here before the tests can pass.
std::string notation(isa51::Operand o)
{
    using O = isa51::Operand;
    static const std::map<O, std::string> names = {
        {O::A, "A"},         {O::AB, "AB"},          {O::C, "C"},           {O::DPTR, "DPTR"},
        {O::AtDPTR, "@DPTR"}, {O::AtAPlusDPTR, "@A+DPTR"}, {O::AtAPlusPC, "@A+PC"}, {O::Rn, "Rn"},
        {O::AtRi, "@Ri"},    {O::Direct, "direct"},  {O::Immediate, "#data"}, {O::Immediate16, "#data16"},
        {O::Bit, "bit"},     {O::NotBit, "/bit"},    {O::Rel, "rel"},       {O::Addr11, "addr11"},
        {O::Addr16, "addr16"}};
    return names.at(o);
}

// Splits a table row at its bars and trims the spaces. The scan starts at 1 to skip the leading
// bar, and whatever follows the last bar is dropped: "| 00 | NOP |" gives "00" and "NOP". A bar
// inside a cell would split it as well.
std::vector<std::string> cellsOf(const std::string &row)
{
    std::vector<std::string> cells;
    std::size_t start = 1;
    for (std::size_t bar = row.find('|', start); bar != std::string::npos; bar = row.find('|', start)) {
        std::string cell = row.substr(start, bar - start);
        cell.erase(0, cell.find_first_not_of(' '));
        cell.erase(cell.find_last_not_of(' ') + 1);
        cells.push_back(cell);
        start = bar + 1;
    }
    return cells;
}

// The table row whose first cell is exactly first.
std::vector<std::string> rowStarting(const std::string &markdown, const std::string &first)
{
    const std::string start = "| " + first + " |";
    const std::size_t at = markdown.find(start);
    // The first match has to open a line; otherwise the result is empty, which the callers catch
    // by checking the number of cells.
    if (at == std::string::npos || (at > 0 && markdown[at - 1] != '\n'))
        return {};
    // For a row on the last line without a line break the count becomes huge, and substr cuts it
    // to the end of the text.
    return cellsOf(markdown.substr(at, markdown.find('\n', at) - at));
}

std::string lowerName(std::string_view name)
{
    std::string out(name);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The expected rows are rebuilt from the instruction table and looked up by their first cell, so a
// missing or misspelt form fails as an empty row.
TEST(InstructionReference, EveryFormOfEveryMnemonicHasItsRowWithTheTablesBytesCyclesAndFlags)
{
    const auto pages = pagesByFile();
    for (int m = 0; m < isa51::kMnemonicCount; ++m) {
        const auto mnemonic = static_cast<isa51::Mnemonic>(m);
        const std::string name(isa51::mnemonicName(mnemonic));
        const auto page = pages.find("isa-" + lowerName(name) + ".md");
        ASSERT_NE(page, pages.end()) << name;
        EXPECT_NE(page->second.find("<a id=\"kw-" + lowerName(name) + "\"></a>"), std::string::npos) << name;
        for (std::uint8_t op : isa51::formOpcodes(mnemonic)) {
            const isa51::Entry &x = isa51::entry(op);
            std::string form = name;
            // A space comes before the first operand and commas before the rest, as in "MOV
            // A,#data".
            for (int i = 0; i < x.count; ++i)
                form += (i ? "," : " ") + notation(x.operands[i]);
            const std::vector<std::string> row = rowStarting(page->second, "`" + form + "`");
            // The cells are indexed below, so a wrong count must end the test here.
            ASSERT_EQ(row.size(), 5u) << form;
            // Two hex digits and the terminating zero.
            char opcode[3];
            std::snprintf(opcode, sizeof opcode, "%02X", op);
            // For paged opcodes the opcode cell is not compared. For the others only its beginning
            // is, so the cell may go on after the first opcode.
            if (!isa51::isPaged(op)) {
                EXPECT_TRUE(row[1].starts_with("`" + std::string(opcode))) << form << ": " << row[1];
            }
            EXPECT_EQ(row[2], std::to_string(x.length)) << form;
            EXPECT_EQ(row[3], std::to_string(x.cycles)) << form;
            const std::string_view flags = isa51::flagNames(isa51::flagsChanged(op));
            // A form that changes no flags shows a dash rather than an empty cell.
            EXPECT_EQ(row[4], flags.empty() ? "-" : std::string(flags)) << form;
        }
    }
}

TEST(InstructionReference, EveryOpcodeHasItsLineInTheListOfOpcodes)
{
    // The string is copied because the map is a temporary that is gone after this line; a
    // reference into it would dangle.
    const std::string list = pagesByFile().at("opcodes.md");
    for (int op = 0; op < 256; ++op) {
        char opcode[3];
        std::snprintf(opcode, sizeof opcode, "%02X", op);
        const std::vector<std::string> row = rowStarting(list, opcode);
        ASSERT_EQ(row.size(), 5u) << opcode;
        const isa51::Entry &x = isa51::entry(static_cast<std::uint8_t>(op));
        // Undefined opcodes also need a full row of five cells, but their length and cycles are
        // not compared.
        if (x.mnemonic == isa51::Mnemonic::Undefined) {
            EXPECT_EQ(row[1], "(not defined)");
            continue;
        }
        const std::string name(isa51::mnemonicName(x.mnemonic));
        // The link still ends in .md, because these pages are Markdown that has not been converted
        // yet.
        EXPECT_TRUE(row[1].starts_with("[" + name + "](isa-" + lowerName(name) + ".md)")) << row[1];
        EXPECT_EQ(row[2], std::to_string(x.length)) << opcode;
        EXPECT_EQ(row[3], std::to_string(x.cycles)) << opcode;
    }
}

// The pairs tie each table number to its page. The anchor holds the name as the table spells it,
// while the visible name is in upper case.
TEST(ProcessorTables, EveryPredefinedNameHasItsEntryWithItsValue)
{
    const auto pages = pagesByFile();
    const std::pair<int, const char *> tables[] = {{1, "sfr-8052.md"}, {2, "sfr-80c515.md"}, {3, "sfr-80c517.md"}};
    for (const auto &[code, file] : tables) {
        const std::string &page = pages.at(file);
        for (const toolchain::SfrName &n : toolchain::predefinedSfrNames(code)) {
            std::string name = n.name;
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
            const std::vector<std::string> row = rowStarting(page, "<a id=\"kw-" + n.name + "\"></a>`" + name + "`");
            ASSERT_EQ(row.size(), 3u) << file << " " << name;
            char value[8];
            std::snprintf(value, sizeof value, "%02XH", n.value);
            // A hex number must start with a digit to be told from a name, so E0 is expected as
            // "0E0H" while 80 stays "80H".
            EXPECT_EQ(row[1], (value[0] >= 'A' ? "0" : "") + std::string(value)) << file << " " << name;
        }
    }
    const std::string &petrelPage = pages.at("sfr-petrel.md");
    // ASSERT returns only from this lambda, so a name without a row does not keep the remaining
    // names from being checked.
    const auto check = [&petrelPage](const petrel::PredefinedName *n) {
        const std::vector<std::string> row =
            rowStarting(petrelPage, "<a id=\"kw-" + lowerName(n->name) + "\"></a>`" + std::string(n->name) + "`");
        ASSERT_EQ(row.size(), 2u) << n->name;
        // stoi reads base 16 up to the first character that is not a hex digit, so a trailing H
        // does no harm.
        EXPECT_EQ(std::stoi(row[1], nullptr, 16), n->address) << n->name;
    };
    for (int i = 0; i < petrel::GetSfrCount(); ++i)
        check(petrel::GetSfrName(i));
    for (int i = 0; i < petrel::GetBitCount(); ++i)
        check(petrel::GetBitName(i));
}

}  // namespace
}  // namespace helpgen
