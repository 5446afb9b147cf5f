/*
 * Maps the predefined SFR and bit names of the 8051 to their addresses, and lists both sets by
 * index. The SFR rows are a compile-time table, while the bit rows are generated on the first call
 * that needs them. Both sets get a hash index whose keys are views of the rows' text, so the rows
 * must live as long as the index. A lookup upper-cases the name it is given and compares it with
 * the keys as they stand, so a new row has to be spelled in upper case to be found.
 */
#include "petrel/asm/predefined_names.h"

#include "text.h"

#include <array>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

namespace petrel {
namespace {

// A and ACC both name address 0xE0, so an address does not identify a single row.
constexpr std::array<PredefinedName, 27> kSfrNameTable = {{
    {"P0", 0x80},  {"SP", 0x81},  {"DPL", 0x82}, {"DPH", 0x83}, {"PCON", 0x87},  {"TCON", 0x88},   {"TMOD", 0x89},
    {"TL0", 0x8A}, {"TL1", 0x8B}, {"TH0", 0x8C}, {"TH1", 0x8D}, {"P1", 0x90},    {"SCON", 0x98},   {"SBUF", 0x99},
    {"P2", 0xA0},  {"IE", 0xA8},  {"P3", 0xB0},  {"IP", 0xB8},  {"T2CON", 0xC8}, {"RCAP2L", 0xCA}, {"RCAP2H", 0xCB},
    {"TL2", 0xCC}, {"TH2", 0xCD}, {"PSW", 0xD0}, {"A", 0xE0},   {"ACC", 0xE0},   {"B", 0xF0},
}};

// The bit names in their fixed order: the eight numbered bits of a
// register, then its flag names.
struct BitNameTable {
    // A deque, because push_back leaves its existing strings where they are. In a vector a growing
    // table would move short strings, and the views in rows and byName would dangle.
    std::deque<std::string> names;  // storage the rows point into
    std::vector<PredefinedName> rows;
    std::unordered_map<std::string_view, int> byName;

    void numbered(const char *reg, int base)
    {
        // With "P1" and 0x90 this yields P1.0 at 0x90 up to P1.7 at 0x97.
        for (int n = 0; n < 8; ++n)
            add(std::string(reg) + "." + std::to_string(n), base + n);
    }
    void flags(std::initializer_list<const char *> list, int base)
    {
        int n = 0;
        for (const char *name : list) {
            if (*name)
                add(name, base + n);
            // Counted for a skipped entry too, so the names after it keep their bit numbers. TR0,
            // at position 4 of the list for 0x88, gets 0x8C.
            ++n;
        }
    }
    void add(std::string name, int address)
    {
        names.push_back(std::move(name));
        rows.push_back({names.back(), address});
    }

    BitNameTable()
    {
        numbered("P0", 0x80);
        numbered("TCON", 0x88);
        flags({"IT0", "IE0", "IT1", "IE1", "TR0", "TF0", "TR1", "TF1"}, 0x88);
        numbered("P1", 0x90);
        numbered("SCON", 0x98);
        flags({"RI", "TI", "RB8", "TB8", "REN", "SM2", "SM1", "SM0"}, 0x98);
        numbered("P2", 0xA0);
        numbered("IE", 0xA8);
        flags({"EX0", "ET0", "EX1", "ET1", "ES", "ET2", "", "EA"}, 0xA8);
        numbered("P3", 0xB0);
        numbered("IP", 0xB8);
        flags({"PX0", "PT0", "PX1", "PT1", "PS", "PT2"}, 0xB8);
        numbered("T2CON", 0xC8);
        numbered("PSW", 0xD0);
        numbered("ACC", 0xE0);
        numbered("B", 0xF0);
        // Row order is visible through GetBitName, so moving this call renumbers the rows.
        flags({"P", "", "OV", "RS0", "RS1", "F0", "AC", "CY"}, 0xD0);
        for (const PredefinedName &row : rows)
            byName.emplace(row.name, row.address);
    }
};

const BitNameTable &bitNames()
{
    static const BitNameTable table;
    return table;
}

const std::unordered_map<std::string_view, int> &sfrByName()
{
    static const std::unordered_map<std::string_view, int> map = [] {
        std::unordered_map<std::string_view, int> m;
        for (const PredefinedName &row : kSfrNameTable)
            m.emplace(row.name, row.address);
        return m;
    }();
    return map;
}

std::optional<int> find(const std::unordered_map<std::string_view, int> &map, std::string_view name)
{
    UpperWord upper(name);
    // A name longer than UpperWord's buffer cannot equal a key, and its view would be empty.
    if (!upper.fits())
        return std::nullopt;
    auto it = map.find(upper.view());
    if (it == map.end())
        return std::nullopt;
    return it->second;
}

}  // namespace

int GetSfrCount() { return static_cast<int>(kSfrNameTable.size()); }

const PredefinedName *GetSfrName(int i)
{
    // The caller may probe with an index out of range and gets null; a returned row lies in static
    // storage and is not the caller's to free.
    if (i < 0 || i >= GetSfrCount())
        return nullptr;
    return &kSfrNameTable[static_cast<std::size_t>(i)];
}

int GetBitCount() { return static_cast<int>(bitNames().rows.size()); }

const PredefinedName *GetBitName(int i)
{
    if (i < 0 || i >= GetBitCount())
        return nullptr;
    return &bitNames().rows[static_cast<std::size_t>(i)];
}

std::optional<int> FindPredefinedSfr(std::string_view name) { return find(sfrByName(), name); }

// "tr0" and "TCON.4" both give 0x8C.
std::optional<int> FindPredefinedBit(std::string_view name) { return find(bitNames().byName, name); }

}  // namespace petrel
