// Every opcode: initial state -> one step -> final state, flags and cycles.
//
// A case is {bytes, before, after}. The instruction sits at 0100H. bytes
// starts with the opcode, which may be "XX+n" (eight rows, R0-R7), "XX+i"
// (two rows, @R0/@R1) or "XX+p" (eight rows, the AJMP/ACALL pages, opcode
// XX + 20H*p); {n}, {i} and {p} in the texts stand for that number.
// before/after hold NAME=HEX items: A B PSW SP DPTR P0-P3 IE IP TCON R0-R7,
// Dxx (direct), Ixx (indirect: upper RAM from 80H), Xxxxx (external RAM),
// Cxxxx (code), and in after also PC, CYC (cycles), DEPTH (call depth),
// LOWIS/HIGHIS (interrupt in service), MAXSP and MSG (messages shown).
// before items are applied in order through WriteDirect/WriteIndirect.
#include "test_chip.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

namespace core51::testing {
namespace {

// One row of the table. The fields stay text until the test runs, because {n}, {i} and {p} can
// only be filled in once expand() knows which variant it is building.
struct Case {
    // Hex bytes separated by spaces. Only the first may carry a "+n", "+i" or "+p" suffix; the
    // operand bytes are the same for each variant.
    const char *bytes;
    // Order matters. PSW goes before A, because writing ACC updates P and a later PSW write would
    // overwrite it, and before R items, which go to the bank selected at that moment.
    const char *before;
    // Only the names listed here are compared, so a register or flag the instruction must leave
    // alone is checked only if the row names it.
    const char *after;
};

// PSW values combine CY = 80H, AC = 40H, OV = 04H and P = 01H. For "24 01" with A=7F the sum is
// 80H: a carry out of bit 3, a signed overflow and a single one in A give 45H. P also follows A as
// set up in the before text, so "B4 11 05" with A=10 expects 81H: CY from the compare and P from
// 10H. Branch targets count from the end of the instruction: "80 FE" ends at 0102H and goes back
// to 0100H. A new opcode variant needs a row here, or the coverage test fails.
const Case kCases[] = {
    // row 0
    {"00", "", "PC=0101 CYC=1"},
    {"01+p 34", "", "PC=0{p}34 CYC=2"},
    {"02 12 34", "", "PC=1234 CYC=2"},
    {"03", "A=81", "A=C0 PSW=00 PC=0101 CYC=1"},
    {"04", "PSW=80 A=FF", "A=00 PSW=80 PC=0101 CYC=1"},
    {"05 30", "D30=7F", "D30=80 PC=0102 CYC=1"},
    {"06+i", "R{i}=40 D40=09", "D40=0A PC=0101 CYC=1"},
    {"06+i", "R{i}=90 I90=FF", "I90=00 P1=FF PC=0101 CYC=1"},
    {"08+n", "R{n}=FE", "R{n}=FF PC=0101 CYC=1"},
    // row 1
    {"10 20 05", "D24=01", "D24=00 PC=0108 CYC=2"},
    {"10 20 05", "D24=FE", "D24=FE PC=0103 CYC=2"},
    {"11+p 34", "", "PC=0{p}34 SP=09 D08=02 D09=01 DEPTH=1 MAXSP=09 CYC=2"},
    {"12 23 45", "", "PC=2345 SP=09 D08=03 D09=01 DEPTH=1 CYC=2"},
    {"13", "A=01", "A=00 PSW=80 PC=0101 CYC=1"},
    {"13", "PSW=80 A=80", "A=C0 PSW=00 PC=0101 CYC=1"},
    {"14", "A=00", "A=FF PSW=00 PC=0101 CYC=1"},
    {"15 30", "D30=00", "D30=FF PC=0102 CYC=1"},
    {"16+i", "R{i}=31 D31=10", "D31=0F PC=0101 CYC=1"},
    {"18+n", "R{n}=00", "R{n}=FF PC=0101 CYC=1"},
    // row 2
    {"20 E0 FD", "A=01", "PC=0100 CYC=2"},
    {"20 E0 FD", "A=02", "PC=0103 CYC=2"},
    {"22", "SP=09 D09=12 D08=34", "PC=1234 SP=07 DEPTH=-1 CYC=2"},
    {"22", "SP=81 I81=12 I80=34", "PC=1234 SP=7F CYC=2"},
    {"23", "A=81", "A=03 PSW=00 PC=0101 CYC=1"},
    {"24 FF", "A=01", "A=00 PSW=C0 PC=0102 CYC=1"},
    {"24 01", "A=7F", "A=80 PSW=45 PC=0102 CYC=1"},
    {"25 30", "A=12 D30=F0", "A=02 PSW=81 PC=0102 CYC=1"},
    {"26+i", "A=05 R{i}=90 I90=05", "A=0A PSW=00 PC=0101 CYC=1"},
    {"28+n", "A=10 R{n}=05", "A=15 PSW=01 PC=0101 CYC=1"},
    // row 3
    {"30 07 02", "D20=00", "PC=0105 CYC=2"},
    {"30 07 02", "D20=80", "PC=0103 CYC=2"},
    {"32", "SP=09 D09=00 D08=0B LOWIS=1 HIGHIS=1", "PC=000B SP=07 LOWIS=1 HIGHIS=0 DEPTH=-1 CYC=2"},
    {"32", "SP=09 D09=00 D08=0B LOWIS=1", "PC=000B LOWIS=0 HIGHIS=0 CYC=2"},
    {"33", "A=80", "A=00 PSW=80 PC=0101 CYC=1"},
    {"33", "PSW=80 A=01", "A=03 PSW=00 PC=0101 CYC=1"},
    {"34 0F", "PSW=80 A=00", "A=10 PSW=41 PC=0102 CYC=1"},
    {"35 30", "PSW=80 A=FF D30=00", "A=00 PSW=C0 PC=0102 CYC=1"},
    {"36+i", "A=40 R{i}=41 D41=40", "A=80 PSW=05 PC=0101 CYC=1"},
    {"38+n", "PSW=80 A=01 R{n}=01", "A=03 PSW=00 PC=0101 CYC=1"},
    // row 4
    {"40 FE", "PSW=80", "PC=0100 CYC=2"},
    {"40 FE", "", "PC=0102 CYC=2"},
    {"42 30", "A=0F D30=F0", "D30=FF PC=0102 CYC=1"},
    {"43 30 0F", "D30=30", "D30=3F PC=0103 CYC=2"},
    {"44 F0", "A=0F", "A=FF PSW=00 PC=0102 CYC=1"},
    {"45 30", "A=01 D30=02", "A=03 PSW=00 PC=0102 CYC=1"},
    {"46+i", "A=01 R{i}=C0 IC0=10", "A=11 PSW=00 PC=0101 CYC=1"},
    {"48+n", "A=01 R{n}=80", "A=81 PSW=00 PC=0101 CYC=1"},
    // row 5
    {"50 05", "", "PC=0107 CYC=2"},
    {"50 05", "PSW=80", "PC=0102 CYC=2"},
    {"52 30", "A=0F D30=3C", "D30=0C PC=0102 CYC=1"},
    {"53 30 F0", "D30=3C", "D30=30 PC=0103 CYC=2"},
    {"54 F0", "A=3C", "A=30 PSW=00 PC=0102 CYC=1"},
    {"55 30", "A=3C D30=0F", "A=0C PSW=00 PC=0102 CYC=1"},
    {"56+i", "A=FF R{i}=20 D20=01", "A=01 PSW=01 PC=0101 CYC=1"},
    {"58+n", "A=F0 R{n}=3F", "A=30 PSW=00 PC=0101 CYC=1"},
    // row 6
    {"60 10", "A=00", "PC=0112 CYC=2"},
    {"60 10", "A=01", "PC=0102 CYC=2"},
    {"62 30", "A=FF D30=0F", "D30=F0 PC=0102 CYC=1"},
    {"63 30 FF", "D30=0F", "D30=F0 PC=0103 CYC=2"},
    {"64 FF", "A=0F", "A=F0 PSW=00 PC=0102 CYC=1"},
    {"65 30", "A=01 D30=03", "A=02 PSW=01 PC=0102 CYC=1"},
    {"66+i", "A=55 R{i}=FF IFF=AA", "A=FF PSW=00 PC=0101 CYC=1"},
    {"68+n", "A=55 R{n}=54", "A=01 PSW=01 PC=0101 CYC=1"},
    // row 7
    {"70 80", "A=01", "PC=0082 CYC=2"},
    {"70 80", "A=00", "PC=0102 CYC=2"},
    {"72 E7", "A=80", "PSW=81 PC=0102 CYC=2"},
    {"72 00", "D20=00", "PSW=00 PC=0102 CYC=2"},
    {"73", "A=02 DPTR=1234", "PC=1236 CYC=2"},
    {"74 5A", "", "A=5A PSW=00 PC=0102 CYC=1"},
    {"75 30 5A", "", "D30=5A PC=0103 CYC=2"},
    {"76+i 5A", "R{i}=A0", "IA0=5A P2=FF PC=0102 CYC=1"},
    {"78+n 5A", "", "R{n}=5A PC=0102 CYC=1"},
    // row 8
    {"80 FE", "", "PC=0100 CYC=2"},
    {"82 E0", "PSW=80 A=01", "PSW=81 PC=0102 CYC=2"},
    {"82 E0", "PSW=80 A=02", "PSW=01 PC=0102 CYC=2"},
    {"83", "A=02 C0103=CC", "A=CC PSW=00 PC=0101 CYC=2"},
    {"84", "A=FB B=12", "A=0D B=11 PSW=01 PC=0101 CYC=4"},
    {"84", "PSW=80 A=12 B=00", "A=12 B=00 PSW=04 PC=0101 CYC=4"},
    {"85 31 30", "D31=77", "D30=77 D31=77 PC=0103 CYC=2"},
    {"86+i 30", "R{i}=90 I90=66", "D30=66 PC=0102 CYC=2"},
    {"88+n 30", "R{n}=67", "D30=67 PC=0102 CYC=2"},
    // row 9
    {"90 12 34", "", "DPTR=1234 PC=0103 CYC=2"},
    {"92 07", "PSW=80", "D20=80 PC=0102 CYC=2"},
    {"92 07", "D20=FF", "D20=7F PC=0102 CYC=2"},
    {"93", "A=01 DPTR=2000 C2001=99", "A=99 PSW=00 PC=0101 CYC=2"},
    {"94 12", "A=35", "A=23 PSW=01 PC=0102 CYC=1"},
    {"94 7F", "PSW=80 A=00", "A=80 PSW=C1 PC=0102 CYC=1"},
    {"95 30", "A=80 D30=01", "A=7F PSW=45 PC=0102 CYC=1"},
    {"96+i", "A=10 R{i}=30 D30=20", "A=F0 PSW=80 PC=0101 CYC=1"},
    {"98+n", "PSW=80 A=10 R{n}=0F", "A=00 PSW=40 PC=0101 CYC=1"},
    // row A
    {"A0 00", "D20=00", "PSW=80 PC=0102 CYC=2"},
    {"A0 00", "D20=01", "PSW=00 PC=0102 CYC=2"},
    {"A2 0F", "D21=80", "PSW=80 PC=0102 CYC=1"},
    {"A3", "DPTR=12FF", "DPTR=1300 PC=0101 CYC=2"},
    {"A3", "DPTR=FFFF", "DPTR=0000 PC=0101 CYC=2"},
    {"A4", "A=50 B=A0", "A=00 B=32 PSW=04 PC=0101 CYC=4"},
    {"A4", "PSW=80 A=05 B=03", "A=0F B=00 PSW=00 PC=0101 CYC=4"},
    {"A5", "", "PC=0101 CYC=1 MSG=1"},
    {"A6+i 30", "R{i}=A0 D30=11", "IA0=11 PC=0102 CYC=2"},
    {"A8+n 30", "D30=12", "R{n}=12 PC=0102 CYC=2"},
    // row B
    {"B0 00", "PSW=80 D20=00", "PSW=80 PC=0102 CYC=2"},
    {"B0 00", "PSW=80 D20=01", "PSW=00 PC=0102 CYC=2"},
    {"B2 00", "D20=01", "D20=00 PC=0102 CYC=1"},
    {"B2 E0", "A=00", "A=01 PSW=01 PC=0102 CYC=1"},
    {"B3", "", "PSW=80 PC=0101 CYC=1"},
    {"B4 10 05", "A=10", "PSW=01 PC=0103 CYC=2"},
    {"B4 11 05", "A=10", "PSW=81 PC=0108 CYC=2"},
    {"B5 30 05", "A=20 D30=10", "PSW=01 PC=0108 CYC=2"},
    {"B6+i 40 FB", "R{i}=30 D30=40", "PSW=00 PC=0103 CYC=2"},
    {"B6+i 41 FB", "R{i}=A0 IA0=40", "PSW=80 PC=00FE CYC=2"},
    {"B8+n 01 02", "R{n}=02", "PSW=00 PC=0105 CYC=2"},
    {"B8+n 03 02", "R{n}=02", "PSW=80 PC=0105 CYC=2"},
    // row C
    {"C0 30", "D30=AB", "SP=08 D08=AB MAXSP=08 PC=0102 CYC=2"},
    {"C0 81", "", "SP=08 D08=08 PC=0102 CYC=2"},
    {"C0 30", "SP=7F D30=AB", "SP=80 I80=AB PC=0102 CYC=2"},
    {"C2 E7", "A=80", "A=00 PSW=00 PC=0102 CYC=1"},
    {"C3", "PSW=80", "PSW=00 PC=0101 CYC=1"},
    {"C4", "A=12", "A=21 PSW=00 PC=0101 CYC=1"},
    {"C5 30", "A=12 D30=34", "A=34 D30=12 PSW=01 PC=0102 CYC=1"},
    {"C6+i", "A=12 R{i}=C0 IC0=34", "A=34 IC0=12 PC=0101 CYC=1"},
    {"C8+n", "A=12 R{n}=35", "A=35 R{n}=12 PSW=00 PC=0101 CYC=1"},
    // row D
    {"D0 30", "SP=09 D09=77", "D30=77 SP=08 PC=0102 CYC=2"},
    {"D0 81", "SP=09 D09=40", "SP=3F PC=0102 CYC=2"},
    {"D0 30", "SP=80 I80=55", "D30=55 SP=7F PC=0102 CYC=2"},
    {"D2 07", "", "D20=80 PC=0102 CYC=1"},
    {"D3", "", "PSW=80 PC=0101 CYC=1"},
    {"D4", "A=9A", "A=00 PSW=80 PC=0101 CYC=1"},
    {"D4", "PSW=40 A=31", "A=37 PSW=41 PC=0101 CYC=1"},
    {"D4", "PSW=80 A=12", "A=72 PSW=80 PC=0101 CYC=1"},
    {"D4", "A=12", "A=12 PSW=00 PC=0101 CYC=1"},
    {"D5 30 FD", "D30=02", "D30=01 PC=0100 CYC=2"},
    {"D5 30 FD", "D30=01", "D30=00 PC=0103 CYC=2"},
    {"D6+i", "A=12 R{i}=30 D30=34", "A=14 D30=32 PC=0101 CYC=1"},
    {"D8+n FE", "R{n}=02", "R{n}=01 PC=0100 CYC=2"},
    {"D8+n FE", "R{n}=01", "R{n}=00 PC=0102 CYC=2"},
    // row E
    {"E0", "DPTR=1234 X1234=5A", "A=5A PC=0101 CYC=2"},
    {"E2+i", "P2=12 R{i}=34 X1234=A5 X0034=11", "A=A5 PC=0101 CYC=2"},
    {"E4", "A=55", "A=00 PSW=00 PC=0101 CYC=1"},
    {"E5 30", "D30=01", "A=01 PSW=01 PC=0102 CYC=1"},
    {"E6+i", "R{i}=B0 IB0=07", "A=07 PSW=01 PC=0101 CYC=1"},
    {"E8+n", "R{n}=0F", "A=0F PSW=00 PC=0101 CYC=1"},
    // row F
    {"F0", "A=5A DPTR=BEEF", "XBEEF=5A PC=0101 CYC=2"},
    {"F2+i", "A=5A P2=AB R{i}=CD", "XABCD=5A X00CD=00 PC=0101 CYC=2"},
    {"F4", "A=0F", "A=F0 PSW=00 PC=0101 CYC=1"},
    {"F5 30", "A=42", "D30=42 PC=0102 CYC=1"},
    {"F6+i", "A=42 R{i}=F0", "IF0=42 PC=0101 CYC=1"},
    {"F8+n", "A=42", "R{n}=42 PC=0101 CYC=1"},
    // register banks
    {"EB", "PSW=18 D1B=77", "A=77 PC=0101"},
    {"FB", "PSW=08 A=33", "D0B=33 D03=00 PC=0101"},
    {"E6+i", "PSW=10 D1{i}=40 D40=99", "A=99 PC=0101"},
};

// Replaces each "{name}" in the text by the value in decimal. The values passed are 0 to 7, so one
// digit goes in and can complete an address: with p = 3, "PC=0{p}34" becomes "PC=0334", and with i
// = 1, "D1{i}" becomes "D11".
std::string substitute(std::string text, char name, int value)
{
    const std::string key = std::string("{") + name + "}";
    // Searching again from the start is enough, because the inserted digits never contain the key,
    // so each pass leaves one placeholder fewer.
    for (std::size_t at; (at = text.find(key)) != std::string::npos;)
        text.replace(at, key.size(), std::to_string(value));
    return text;
}

// Splits text such as "PSW=80 A=FF" into names and values, keeping their order and any duplicates,
// which a map would lose and apply() depends on. An empty text gives an empty list, so nothing is
// set or checked.
std::vector<std::pair<std::string, int>> items(const std::string &text)
{
    std::vector<std::pair<std::string, int>> out;
    std::istringstream in(text);
    std::string item;
    while (in >> item) {
        const auto eq = item.find('=');
        // Values are hex without a prefix, and a sign is accepted: "DEPTH=-1" gives -1, the call
        // depth after a return without a call.
        out.emplace_back(item.substr(0, eq), std::stoi(item.substr(eq + 1), nullptr, 16));
    }
    return out;
}

// Both apply() and observe() look here before they test first letters. Otherwise "DPL" would be
// taken for a direct address and "IE" for indirect address 0EH.
const std::map<std::string, int> kSfrNames = {{"A", ACC},     {"B", B},     {"PSW", PSW}, {"SP", SP}, {"P0", P0},
                                              {"P1", P1},     {"P2", P2},   {"P3", P3},   {"IE", IE}, {"IP", IP},
                                              {"TCON", TCON}, {"DPL", DPL}, {"DPH", DPH}};

// Sets one before item. Full names are tested ahead of the one-letter prefixes, so "DPTR" is not
// read as a D address. Registers and direct bytes go through WriteDirect, so their side effects
// happen as on a program's write: PSW moves the register bank and A updates P. The return type has
// to stay void, because FAIL() returns from the function without a value.
void apply(TestChip &chip, const std::string &name, int v)
{
    auto &s = chip.cpu.state();
    // Byte-wide items use only the low eight bits; the DPTR branch goes back to v for its high
    // byte.
    const auto byte = static_cast<std::uint8_t>(v);
    if (auto sfr = kSfrNames.find(name); sfr != kSfrNames.end())
        chip.cpu.WriteDirect(sfr->second, byte);
    else if (name == "DPTR") {
        // DPTR is two SFRs, so 1234H is stored as 12H in DPH and 34H in DPL.
        chip.cpu.WriteDirect(DPH, static_cast<std::uint8_t>(v >> 8));
        chip.cpu.WriteDirect(DPL, byte);
    } else if (name == "LOWIS")
        s.lowPriorityInService = byte;
    else if (name == "HIGHIS")
        s.highPriorityInService = byte;
    else if (name[0] == 'R')
        chip.cpu.WriteDirect(s.registerBankBase + (name[1] - '0'), byte);
    else if (name[0] == 'D')
        chip.cpu.WriteDirect(std::stoi(name.substr(1), nullptr, 16), byte);
    else if (name[0] == 'I')
        chip.cpu.WriteIndirect(std::stoi(name.substr(1), nullptr, 16), byte);
    else if (name[0] == 'X')
        chip.xram[std::stoi(name.substr(1), nullptr, 16)] = byte;
    else if (name[0] == 'C')
        chip.code[std::stoi(name.substr(1), nullptr, 16)] = byte;
    else
        FAIL() << "unknown item " << name;
}

// Reads one after item without changing the chip: SFRs and D items come straight from the direct
// array. It knows names that apply() does not, such as PC, CYC and MSG, but has no C prefix for
// code memory.
int observe(TestChip &chip, const std::string &name)
{
    auto &s = chip.cpu.state();
    if (auto sfr = kSfrNames.find(name); sfr != kSfrNames.end())
        return s.direct[sfr->second];
    // This test and the one for DEPTH must stay ahead of the D prefix below, which would try to
    // parse the rest of the name as a hex address.
    if (name == "DPTR")
        return (s.direct[DPH] << 8) | s.direct[DPL];
    if (name == "PC")
        return s.pc;
    if (name == "CYC")
        return static_cast<int>(s.cycles);
    // Relative to the chip's starting depth, so it goes to -1 when a RET or RETI runs with no call
    // before it.
    if (name == "DEPTH")
        return s.callDepth;
    if (name == "LOWIS")
        return s.lowPriorityInService;
    if (name == "HIGHIS")
        return s.highPriorityInService;
    if (name == "MAXSP")
        return s.highestStackPointer;
    // Only the number of messages is compared here; their wording is checked in the message tests
    // of the core.
    if (name == "MSG")
        return static_cast<int>(chip.host.messages.size());
    if (name[0] == 'R')
        return chip.r(name[1] - '0');
    if (name[0] == 'D')
        return s.direct[std::stoi(name.substr(1), nullptr, 16)];
    // Reaches upper RAM from 80H, where a D item of the same number would name an SFR: "I90" and
    // "P1" are different bytes.
    if (name[0] == 'I')
        return chip.cpu.ReadIndirect(std::stoi(name.substr(1), nullptr, 16));
    if (name[0] == 'X')
        return chip.xram[std::stoi(name.substr(1), nullptr, 16)];
    // FAIL() cannot be used in a function that returns a value, so the failure is recorded and a
    // dummy result follows.
    ADD_FAILURE() << "unknown item " << name;
    return -1;
}

// A row after its suffix has been resolved, ready to run. The bytes are ints so that the opcode
// prints as a number in failure messages; a uint8_t would print as a character.
struct Expanded {
    std::vector<int> bytes;
    std::string before, after;
};

// Turns a table row into one entry per opcode it stands for. Both tests use it, so the opcodes
// counted as covered are the same ones that are run.
std::vector<Expanded> expand(const Case &c)
{
    std::istringstream in(c.bytes);
    std::string first;
    in >> first;
    std::vector<int> rest;
    for (std::string b; in >> b;)
        rest.push_back(std::stoi(b, nullptr, 16));
    // Only the two hex digits are converted; a suffix such as "+n" is left for the next line.
    const int base = std::stoi(first.substr(0, 2), nullptr, 16);
    // In "06+i" the letter is at index 3. A plain "06" has only two characters and gives 0, which
    // means a single entry and no substitution.
    const char var = first.size() > 3 ? first[3] : 0;
    const int count = var == 'n' || var == 'p' ? 8 : var == 'i' ? 2 : 1;
    std::vector<Expanded> out;
    for (int k = 0; k < count; ++k) {
        Expanded e;
        // Register forms are consecutive opcodes, so "08+n" covers 08H to 0FH. The page forms
        // carry the page in the top three bits and are 20H apart: "01+p" with k = 3 is 61H.
        // Without a suffix k stays 0 and the opcode is the base itself.
        e.bytes.push_back(base + (var == 'p' ? 0x20 * k : k));
        e.bytes.insert(e.bytes.end(), rest.begin(), rest.end());
        // The same k goes into the opcode and into both texts, so a row for R5 also sets up and
        // checks R5.
        e.before = var ? substitute(c.before, var, k) : c.before;
        e.after = var ? substitute(c.after, var, k) : c.after;
        out.push_back(e);
    }
    return out;
}

TEST(Core51Instructions, EachCaseGivesItsFinalState)
{
    for (const Case &c : kCases) {
        for (const Expanded &e : expand(c)) {
            // A new chip for each entry keeps one case from leaking into the next. Rows also rely
            // on its starting values: "C0 81" has an empty before text and expects the push at
            // 08H, one above SP = 07H.
            TestChip chip;
            // The instruction is placed before the before items are applied, so a C item can add
            // table data behind it: for opcode 83H with A=02, the byte is fetched from 0101H + 2 =
            // 0103H.
            int at = 0x100;
            for (int b : e.bytes)
                chip.code[at++] = static_cast<std::uint8_t>(b);
            chip.cpu.state().pc = 0x100;
            for (auto &[name, v] : items(e.before))
                apply(chip, name, v);
            // Exactly one instruction runs, so CYC is the cost of that instruction alone.
            chip.cpu.StepInstruction();
            // EXPECT_EQ lets the remaining items and rows run after a mismatch, so one run shows
            // all the differences. The message gives both the expanded opcode and the original row
            // text.
            for (auto &[name, v] : items(e.after))
                EXPECT_EQ(observe(chip, name), v)
                    << name << " after " << std::hex << e.bytes[0] << " (" << c.bytes << ") from " << e.before;
        }
    }
}

// Guards the table itself: removing the only row for an opcode fails here even though the
// remaining rows still pass. It asks for at least one case per opcode, including the undefined
// A5H, and says nothing about how many conditions are tried.
TEST(Core51Instructions, TheTableCoversEveryOpcode)
{
    std::set<int> seen;
    // Rows are expanded first, so a single "+n" row accounts for eight opcodes.
    for (const Case &c : kCases)
        for (const Expanded &e : expand(c))
            seen.insert(e.bytes[0]);
    // Each missing opcode is reported by its own failure, in hex.
    for (int op = 0; op < 256; ++op)
        EXPECT_TRUE(seen.count(op)) << std::hex << op;
}

}  // namespace
}  // namespace core51::testing
