/*
 * Builds the list of predefined names for a processor from constant tables. The 8052 table is the
 * base; the 80C515 set is derived from it by dropping, changing and adding names, and the 80C537
 * set is derived from the 80C515 set in turn. An edit to an earlier table therefore reaches the
 * later processors too. Each call builds its set afresh in a map keyed by name, which keeps names
 * unique and sorted, and shares no state with other calls.
 */
#include "toolchain/common/sfr_names.h"

#include <map>
#include <span>

namespace toolchain {
namespace {

// Short spellings of the kinds for the table rows below. The kind tells how to read a row's value,
// since one number can serve several kinds.
constexpr SfrKind R = SfrKind::Register;
constexpr SfrKind BR = SfrKind::BitRegister;
constexpr SfrKind B = SfrKind::Bit;
constexpr SfrKind V = SfrKind::Vector;
constexpr SfrKind A = SfrKind::Alias;

// A table row. It holds a plain character pointer so that the tables can be constexpr; add and
// change turn rows into SfrName entries.
struct Name {
    const char *name;
    std::uint8_t value;
    SfrKind kind;
    bool timer2 = false;
};

// Written as the fourth value of a row; rows with three values get false. Only rows of kTable8052
// set it.
constexpr bool T2 = true;

// Registers hold their direct address, bits their bit address and vectors a code address. A bit's
// address is that of its bit-addressable register plus the bit number: tr0 is bit 4 of tcon, 0x88
// + 4 = 0x8C. Values repeat across kinds, as with ie (BR) and ex0 (B) at 0xA8, so a value alone
// does not identify a name.
constexpr Name kTable8052[] = {
    {"ac", 0xD6, B},         {"acc", 0xE0, BR},       {"b", 0xF0, BR},         {"cprl2", 0xC8, B, T2},
    {"ct2", 0xC9, B, T2},    {"cy", 0xD7, B},         {"dph", 0x83, R},        {"dpl", 0x82, R},
    {"ea", 0xAF, B},         {"es", 0xAC, B},         {"et0", 0xA9, B},        {"et1", 0xAB, B},
    {"ex0", 0xA8, B},        {"ex1", 0xAA, B},        {"exen2", 0xCB, B, T2},  {"exf2", 0xCE, B, T2},
    {"exti0", 0x03, V},      {"exti1", 0x13, V},      {"f0", 0xD5, B},         {"ie", 0xA8, BR},
    {"ie0", 0x89, B},        {"ie1", 0x8B, B},        {"int0", 0xB2, B},       {"int1", 0xB3, B},
    {"ip", 0xB8, BR},        {"it0", 0x88, B},        {"it1", 0x8A, B},        {"ov", 0xD2, B},
    {"p", 0xD0, B},          {"p0", 0x80, BR},        {"p1", 0x90, BR},        {"p2", 0xA0, BR},
    {"p3", 0xB0, BR},        {"pcon", 0x87, R},       {"ps", 0xBC, B},         {"psw", 0xD0, BR},
    {"pt0", 0xB9, B},        {"pt1", 0xBB, B},        {"px0", 0xB8, B},        {"px1", 0xBA, B},
    {"rb8", 0x9A, B},        {"rcap2h", 0xCB, R, T2}, {"rcap2l", 0xCA, R, T2}, {"rclk", 0xCD, B, T2},
    {"rd", 0xB7, B},         {"ren", 0x9C, B},        {"reset", 0x00, V},      {"ri", 0x98, B},
    {"rs0", 0xD3, B},        {"rs1", 0xD4, B},        {"rxd", 0xB0, B},        {"sbuf", 0x99, R},
    {"scon", 0x98, BR},      {"sint", 0x23, V},       {"sm0", 0x9F, B},        {"sm1", 0x9E, B},
    {"sm2", 0x9D, B},        {"sp", 0x81, R},         {"t0", 0xB4, B},         {"t1", 0xB5, B},
    {"t2con", 0xC8, BR, T2}, {"tb8", 0x9B, B},        {"tclk", 0xCC, B, T2},   {"tcon", 0x88, BR},
    {"tf0", 0x8D, B},        {"tf1", 0x8F, B},        {"tf2", 0xCF, B, T2},    {"th0", 0x8C, R},
    {"th1", 0x8D, R},        {"th2", 0xCD, R, T2},    {"ti", 0x99, B},         {"timer0", 0x0B, V},
    {"timer1", 0x1B, V},     {"tl0", 0x8A, R},        {"tl1", 0x8B, R},        {"tl2", 0xCC, R, T2},
    {"tmod", 0x89, R},       {"tr0", 0x8C, B},        {"tr1", 0x8E, B},        {"tr2", 0xCA, B, T2},
    {"txd", 0xB1, B},        {"wr", 0xB6, B},
};

// The 80C515/80C535 drops these registers (with their bit names) ...
constexpr const char *kDroppedFor515[] = {
    "cprl2", "ct2", "ea", "ie", "ip", "ps", "pt0", "pt1", "px0", "px1", "rclk", "tclk", "tr2",
};

// ... gives these others values (the reload registers' names stay known
// to the assembler, the chip reloads through CRCL and CRCH) ...
constexpr Name kChangedFor515[] = {
    {"exen2", 0xBF, B}, {"exf2", 0xC7, B}, {"rcap2h", 0xE0, A}, {"rcap2l", 0xE0, A}, {"tf2", 0xC6, B},
};

// ... and adds these.
constexpr Name kAddedFor515[] = {
    {"adcon", 0xD8, BR},  {"addat", 0xD9, R},  {"adm", 0xDB, B},    {"bd", 0xDF, B},    {"bsy", 0xDC, B},
    {"cc0", 0x90, B},     {"cc1", 0x91, B},    {"cc2", 0x92, B},    {"cc3", 0x93, B},   {"ccen", 0xC1, R},
    {"cch1", 0xC3, R},    {"cch2", 0xC5, R},   {"cch3", 0xC7, R},   {"ccl1", 0xC2, R},  {"ccl2", 0xC4, R},
    {"ccl3", 0xC6, R},    {"clk", 0xDE, B},    {"clkout", 0x96, B}, {"crch", 0xCB, R},  {"crcl", 0xCA, R},
    {"dapr", 0xDA, R},    {"eadc", 0xB8, B},   {"eal", 0xAF, B},    {"et2", 0xAD, B},   {"ex2", 0xB9, B},
    {"ex3", 0xBA, B},     {"ex4", 0xBB, B},    {"ex5", 0xBC, B},    {"ex6", 0xBD, B},   {"i2fr", 0xCD, B},
    {"i3fr", 0xCE, B},    {"iadc", 0xC0, B},   {"ien0", 0xA8, BR},  {"ien1", 0xB8, BR}, {"iex2", 0xC1, B},
    {"iex3", 0xC2, B},    {"iex4", 0xC3, B},   {"iex5", 0xC4, B},   {"iex6", 0xC5, B},  {"int2", 0x94, B},
    {"int3", 0x90, B},    {"int4", 0x91, B},   {"int5", 0x92, B},   {"int6", 0x93, B},  {"intadc", 0x43, V},
    {"intexf2", 0x2B, V}, {"inttf2", 0x2B, V}, {"ip0", 0xA9, R},    {"ip1", 0xB9, R},   {"ircon", 0xC0, BR},
    {"ix2", 0x4B, V},     {"ix3", 0x53, V},    {"ix4", 0x5B, V},    {"ix5", 0x63, V},   {"ix6", 0x6B, V},
    {"mx0", 0xD8, B},     {"mx1", 0xD9, B},    {"mx2", 0xDA, B},    {"p4", 0xE8, BR},   {"p5", 0xF8, BR},
    {"swdt", 0xBE, B},    {"t2", 0x97, B},     {"t2cm", 0xCA, B},   {"t2ex", 0x95, B},  {"t2i0", 0xC8, B},
    {"t2i1", 0xC9, B},    {"t2ps", 0xCF, B},   {"t2r0", 0xCB, B},   {"t2r1", 0xCC, B},  {"wdt", 0xAE, B},
};

// The 80C517/80C537 is the 80C515 table with the 8052's reload registers
// back and these names added.
constexpr Name kChangedFor537[] = {
    {"rcap2h", 0xCB, R},
    {"rcap2l", 0xCA, R},
};

// These come on top of the inherited names and replace none of them. One address may thus have two
// names: 0xD8 is both adcon, a BR from the 80C515 table, and adcon0, an R.
constexpr Name kAddedFor537[] = {
    {"adcon0", 0xD8, R}, {"adcon1", 0xDC, R}, {"arcon", 0xEF, R}, {"cc4en", 0xC9, R}, {"cch4", 0xCF, R},
    {"ccl4", 0xCE, R},   {"cmen", 0xF6, R},   {"cmh0", 0xD3, R},  {"cmh1", 0xD5, R},  {"cmh2", 0xD7, R},
    {"cmh3", 0xE3, R},   {"cmh4", 0xE5, R},   {"cmh5", 0xE7, R},  {"cmh6", 0xF3, R},  {"cmh7", 0xF5, R},
    {"cml0", 0xD2, R},   {"cml1", 0xD4, R},   {"cml2", 0xD6, R},  {"cml3", 0xE2, R},  {"cml4", 0xE4, R},
    {"cml5", 0xE6, R},   {"cml6", 0xF2, R},   {"cml7", 0xF4, R},  {"cmsel", 0xF7, R}, {"ctcon", 0xE1, R},
    {"ctrelh", 0xDF, R}, {"ctrell", 0xDE, R}, {"dpsel", 0x92, R}, {"ien2", 0x9A, R},  {"ircon1", 0xD1, R},
    {"md0", 0xE9, R},    {"md1", 0xEA, R},    {"md2", 0xEB, R},   {"md3", 0xEC, R},   {"md4", 0xED, R},
    {"md5", 0xEE, R},    {"p6", 0xFA, R},     {"p7", 0xDB, R},    {"p8", 0xDD, R},    {"s0buf", 0x99, R},
    {"s0con", 0x98, R},  {"s0rell", 0xAA, R}, {"s1buf", 0x9C, R}, {"s1con", 0x9B, R}, {"s1rell", 0x9D, R},
    {"wdtrel", 0x86, R},
};

using NameSet = std::map<std::string, SfrName>;

void add(NameSet &set, std::span<const Name> names)
{
    // Assignment replaces a whole entry, timer2 included, so a name listed twice ends up with its
    // last row.
    for (const Name &n : names)
        set[n.name] = SfrName{n.name, n.value, n.kind, n.timer2};
}

// A changed name keeps its place in the table and takes the new value and
// kind.
void change(NameSet &set, std::span<const Name> names)
{
    for (const Name &n : names) {
        // The timer2 flag is deliberately absent from the assignments below: it stays as the base
        // table set it. rcap2h goes from 0xCB, R to 0xE0, A for the 80C515 and remains flagged. A
        // name not yet in the set would be created here.
        SfrName &entry = set[n.name];
        entry.name = n.name;
        entry.value = n.value;
        entry.kind = n.kind;
    }
}

NameSet table8052()
{
    NameSet set;
    add(set, kTable8052);
    return set;
}

NameSet table515()
{
    NameSet set = table8052();
    // Bits are not tied to their register, so dropping a register leaves its bits unless they are
    // listed as well. Erasing an unknown name does nothing.
    for (const char *name : kDroppedFor515)
        set.erase(name);
    // The dropped, changed and added lists have no name in common. A name both dropped and changed
    // would come back here as a new entry.
    change(set, kChangedFor515);
    // Some additions put a new name on a freed address: ie at 0xA8 is gone and ien0 takes 0xA8,
    // likewise ea and eal at 0xAF.
    add(set, kAddedFor515);
    return set;
}

NameSet table537()
{
    NameSet set = table515();
    // Must follow table515, which set both names to 0xE0 as aliases. Afterwards rcap2h shares 0xCB
    // with crch, and rcap2l shares 0xCA with crcl, as the 80C515 names stay.
    change(set, kChangedFor537);
    add(set, kAddedFor537);
    return set;
}

}  // namespace

std::vector<SfrName> predefinedSfrNames(int processorCode)
{
    // Any code other than 2 or 3, zero and negative ones included, gets the 8052 table without an
    // error. Its timer2 entries are returned with their flag, not filtered out.
    const NameSet set = processorCode == 2 ? table515() : processorCode == 3 ? table537() : table8052();
    std::vector<SfrName> names;
    names.reserve(set.size());
    // The map yields its keys in byte order, so the result is sorted by name, with digits before
    // letters: ie0 comes before ien0.
    for (const auto &[name, entry] : set)
        names.push_back(entry);
    return names;
}

}  // namespace toolchain
