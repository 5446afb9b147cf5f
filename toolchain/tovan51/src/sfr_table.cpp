#include "sfr_table.h"

#include <algorithm>
#include <map>
#include <span>

namespace tovan51 {
namespace {

// One name of a table; bits: the register is bit-addressable and also
// gives the eight names <name>.0 to <name>.7.
struct Name {
    const char *name;
    std::uint8_t value;
    bool bits = false;
};

constexpr Name kTable8052[] = {
    {"ac", 0xD6},          {"acc", 0xE0, true}, {"b", 0xF0, true},    {"cprl2", 0xC8},      {"ct2", 0xC9},
    {"cy", 0xD7},          {"dph", 0x83},       {"dpl", 0x82},        {"ea", 0xAF},         {"es", 0xAC},
    {"et0", 0xA9},         {"et1", 0xAB},       {"ex0", 0xA8},        {"ex1", 0xAA},        {"exen2", 0xCB},
    {"exf2", 0xCE},        {"exti0", 0x03},     {"exti1", 0x13},      {"f0", 0xD5},         {"ie", 0xA8, true},
    {"ie0", 0x89},         {"ie1", 0x8B},       {"int0", 0xB2},       {"int1", 0xB3},       {"ip", 0xB8, true},
    {"it0", 0x88},         {"it1", 0x8A},       {"ov", 0xD2},         {"p", 0xD0},          {"p0", 0x80, true},
    {"p1", 0x90, true},    {"p2", 0xA0, true},  {"p3", 0xB0, true},   {"pcon", 0x87},       {"ps", 0xBC},
    {"psw", 0xD0, true},   {"pt0", 0xB9},       {"pt1", 0xBB},        {"px0", 0xB8},        {"px1", 0xBA},
    {"rb8", 0x9A},         {"rcap2h", 0xCB},    {"rcap2l", 0xCA},     {"rclk", 0xCD},       {"rd", 0xB7},
    {"ren", 0x9C},         {"reset", 0x00},     {"ri", 0x98},         {"rs0", 0xD3},        {"rs1", 0xD4},
    {"rxd", 0xB0},         {"sbuf", 0x99},      {"scon", 0x98, true}, {"sint", 0x23},       {"sm0", 0x9F},
    {"sm1", 0x9E},         {"sm2", 0x9D},       {"sp", 0x81},         {"t0", 0xB4},         {"t1", 0xB5},
    {"t2con", 0xC8, true}, {"tb8", 0x9B},       {"tclk", 0xCC},       {"tcon", 0x88, true}, {"tf0", 0x8D},
    {"tf1", 0x8F},         {"tf2", 0xCF},       {"th0", 0x8C},        {"th1", 0x8D},        {"th2", 0xCD},
    {"ti", 0x99},          {"timer0", 0x0B},    {"timer1", 0x1B},     {"tl0", 0x8A},        {"tl1", 0x8B},
    {"tl2", 0xCC},         {"tmod", 0x89},      {"tr0", 0x8C},        {"tr1", 0x8E},        {"tr2", 0xCA},
    {"txd", 0xB1},         {"wr", 0xB6},
};

// The 80C515/80C535 drops these registers (with their bit names) ...
constexpr const char *kDroppedFor515[] = {
    "cprl2", "ct2", "ea", "ie", "ip", "ps", "pt0", "pt1", "px0", "px1", "rclk", "tclk", "tr2",
};

// ... gives these others values ...
constexpr Name kChangedFor515[] = {
    {"exen2", 0xBF}, {"exf2", 0xC7}, {"rcap2h", 0xE0}, {"rcap2l", 0xE0}, {"tf2", 0xC6},
};

// ... and adds these.
constexpr Name kAddedFor515[] = {
    {"adcon", 0xD8, true}, {"addat", 0xD9},  {"adm", 0xDB},        {"bd", 0xDF},         {"bsy", 0xDC},
    {"cc0", 0x90},         {"cc1", 0x91},    {"cc2", 0x92},        {"cc3", 0x93},        {"ccen", 0xC1},
    {"cch1", 0xC3},        {"cch2", 0xC5},   {"cch3", 0xC7},       {"ccl1", 0xC2},       {"ccl2", 0xC4},
    {"ccl3", 0xC6},        {"clk", 0xDE},    {"clkout", 0x96},     {"crch", 0xCB},       {"crcl", 0xCA},
    {"dapr", 0xDA},        {"eadc", 0xB8},   {"eal", 0xAF},        {"et2", 0xAD},        {"ex2", 0xB9},
    {"ex3", 0xBA},         {"ex4", 0xBB},    {"ex5", 0xBC},        {"ex6", 0xBD},        {"i2fr", 0xCD},
    {"i3fr", 0xCE},        {"iadc", 0xC0},   {"ien0", 0xA8, true}, {"ien1", 0xB8, true}, {"iex2", 0xC1},
    {"iex3", 0xC2},        {"iex4", 0xC3},   {"iex5", 0xC4},       {"iex6", 0xC5},       {"int2", 0x94},
    {"int3", 0x90},        {"int4", 0x91},   {"int5", 0x92},       {"int6", 0x93},       {"intadc", 0x43},
    {"intexf2", 0x2B},     {"inttf2", 0x2B}, {"ip0", 0xA9},        {"ip1", 0xB9},        {"ircon", 0xC0, true},
    {"ix2", 0x4B},         {"ix3", 0x53},    {"ix4", 0x5B},        {"ix5", 0x63},        {"ix6", 0x6B},
    {"mx0", 0xD8},         {"mx1", 0xD9},    {"mx2", 0xDA},        {"p4", 0xE8, true},   {"p5", 0xF8, true},
    {"swdt", 0xBE},        {"t2", 0x97},     {"t2cm", 0xCA},       {"t2ex", 0x95},       {"t2i0", 0xC8},
    {"t2i1", 0xC9},        {"t2ps", 0xCF},   {"t2r0", 0xCB},       {"t2r1", 0xCC},       {"wdt", 0xAE},
};

// The 80C517/80C537 is the 80C515 table with the 8052's reload registers
// back and these names added.
constexpr Name kChangedFor537[] = {
    {"rcap2h", 0xCB},
    {"rcap2l", 0xCA},
};

constexpr Name kAddedFor537[] = {
    {"adcon0", 0xD8}, {"adcon1", 0xDC}, {"arcon", 0xEF},  {"cc4en", 0xC9},  {"cch4", 0xCF},  {"ccl4", 0xCE},
    {"cmen", 0xF6},   {"cmh0", 0xD3},   {"cmh1", 0xD5},   {"cmh2", 0xD7},   {"cmh3", 0xE3},  {"cmh4", 0xE5},
    {"cmh5", 0xE7},   {"cmh6", 0xF3},   {"cmh7", 0xF5},   {"cml0", 0xD2},   {"cml1", 0xD4},  {"cml2", 0xD6},
    {"cml3", 0xE2},   {"cml4", 0xE4},   {"cml5", 0xE6},   {"cml6", 0xF2},   {"cml7", 0xF4},  {"cmsel", 0xF7},
    {"ctcon", 0xE1},  {"ctrelh", 0xDF}, {"ctrell", 0xDE}, {"dpsel", 0x92},  {"ien2", 0x9A},  {"ircon1", 0xD1},
    {"md0", 0xE9},    {"md1", 0xEA},    {"md2", 0xEB},    {"md3", 0xEC},    {"md4", 0xED},   {"md5", 0xEE},
    {"p6", 0xFA},     {"p7", 0xDB},     {"p8", 0xDD},     {"s0buf", 0x99},  {"s0con", 0x98}, {"s0rell", 0xAA},
    {"s1buf", 0x9C},  {"s1con", 0x9B},  {"s1rell", 0x9D}, {"wdtrel", 0x86},
};

// A table under construction: the base names of its registers.
using NameSet = std::map<std::string, Name>;

void add(NameSet &set, std::span<const Name> names)
{
    for (const Name &n : names)
        set[n.name] = n;
}

void change(NameSet &set, std::span<const Name> names)
{
    for (const Name &n : names)
        set[n.name].value = n.value;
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
    for (const char *name : kDroppedFor515)
        set.erase(name);
    change(set, kChangedFor515);
    add(set, kAddedFor515);
    return set;
}

NameSet table537()
{
    NameSet set = table515();
    change(set, kChangedFor537);
    add(set, kAddedFor537);
    return set;
}

std::vector<SfrEntry> expand(const NameSet &set)
{
    std::vector<SfrEntry> entries;
    for (const auto &[name, n] : set) {
        entries.push_back({name, n.value});
        if (n.bits) {
            for (int bit = 0; bit < 8; ++bit)
                entries.push_back({name + "." + char('0' + bit), static_cast<std::uint8_t>(n.value + bit)});
        }
    }
    std::sort(entries.begin(), entries.end(), [](const SfrEntry &a, const SfrEntry &b) { return a.name < b.name; });
    return entries;
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

SfrTable::SfrTable(std::vector<SfrEntry> entries) : entries_(std::move(entries))
{
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Range &range = byLetter_[static_cast<std::size_t>(entries_[i].name[0] - 'a')];
        if (range.begin == range.end)
            range.begin = static_cast<std::uint16_t>(i);
        range.end = static_cast<std::uint16_t>(i + 1);
    }
}

const SfrTable &SfrTable::forProcessor(int processorCode)
{
    static const SfrTable table8052Instance(expand(table8052()));
    static const SfrTable table515Instance(expand(table515()));
    static const SfrTable table537Instance(expand(table537()));
    switch (processorCode) {
    case 2: return table515Instance;
    case 3: return table537Instance;
    default: return table8052Instance;
    }
}

std::optional<std::uint8_t> SfrTable::lookup(std::string_view name) const
{
    if (name.empty())
        return std::nullopt;
    char first = lowerAscii(name[0]);
    if (first < 'a' || first > 'z')
        return std::nullopt;
    std::array<char, 15> folded{};
    std::size_t length = std::min(name.size(), folded.size());
    std::transform(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(length), folded.begin(), lowerAscii);
    std::string_view key(folded.data(), length);
    const Range &range = byLetter_[static_cast<std::size_t>(first - 'a')];
    auto begin = entries_.begin() + range.begin;
    auto end = entries_.begin() + range.end;
    auto it = std::lower_bound(begin, end, key,
                               [](const SfrEntry &e, std::string_view k) { return std::string_view(e.name) < k; });
    if (it != end && it->name == key)
        return it->value;
    return std::nullopt;
}

}  // namespace tovan51
