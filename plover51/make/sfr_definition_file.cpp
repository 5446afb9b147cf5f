/*
 * Makes the text of a register include file from the assembler's own table of names. The table is
 * split into registers and bits, both sorted by address and then by name so that the order is
 * fixed, and each bit-addressable register is written with its bits right after it. Bits that
 * found no register come last.
 */
#include "plover51/make/sfr_definition_file.h"

#include "toolchain/common/sfr_names.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

namespace plover51 {

namespace {

using toolchain::SfrKind;
using toolchain::SfrName;

// The assembler's table of the processor.
int tableCode(int processor)
{
    switch (processor) {
    case 515:
    case 535: return 2;
    case 537: return 3;
    default: return 1;
    }
}

std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string hexNumber(unsigned value)
{
    char text[8];
    // The leading zero keeps a value from starting with a letter, which an assembler would take
    // for a name: 0xE0 gives 0E0H.
    std::snprintf(text, sizeof text, "%03XH", value);
    return text;
}

bool isRegister(const SfrName &n) { return n.kind == SfrKind::Register || n.kind == SfrKind::BitRegister; }

}  // namespace

std::string SfrDefinitionFileName(int processor) { return "sfr" + std::to_string(processor) + ".inc"; }

std::string SfrDefinitionText(int processor)
{
    std::vector<SfrName> names = toolchain::predefinedSfrNames(tableCode(processor));
    // Processors 51 and 52 share table 1; dropping the names flagged timer2 is what sets the 51
    // apart.
    if (processor == 51)
        std::erase_if(names, [](const SfrName &n) { return n.timer2; });
    const auto byValue = [](const SfrName &a, const SfrName &b) {
        return a.value < b.value || (a.value == b.value && a.name < b.name);
    };
    std::vector<SfrName> registers, bits;
    for (const SfrName &n : names) {
        if (isRegister(n))
            registers.push_back(n);
        else if (n.kind == SfrKind::Bit)
            bits.push_back(n);
    }
    std::sort(registers.begin(), registers.end(), byValue);
    std::sort(bits.begin(), bits.end(), byValue);

    std::string text = "; Special function registers of the " + std::to_string(processor) +
        "\r\n; name        kind  address or register.bit\r\n";
    const auto line = [&text](const std::string &name, const char *kind, const std::string &value) {
        std::string row = upper(name);
        // Pads to 12 columns, yet leaves at least one blank after a longer name.
        row.resize(std::max<std::size_t>(row.size() + 1, 12), ' ');
        text += row + kind + "  " + value + "\r\n";
    };
    // Marks the bits already written, so none appears twice: of two registers at one address, the
    // first by name takes the bits. Unplaced bits below 80H, which lie in internal RAM, are left
    // out at the end.
    std::vector<bool> placed(bits.size(), false);
    for (const SfrName &r : registers) {
        line(r.name, "data", hexNumber(r.value));
        if (r.kind != SfrKind::BitRegister)
            continue;
        for (std::size_t i = 0; i < bits.size(); ++i) {
            // An 8051 bit address holds the register's address in its upper five bits and the bit
            // number in the lower three: 0xD7 gives 0xD0 and 7, hence PSW.7.
            if (!placed[i] && (bits[i].value & 0xF8) == r.value) {
                line(bits[i].name, "bit ", upper(r.name) + "." + std::to_string(bits[i].value & 7));
                placed[i] = true;
            }
        }
    }
    // A bit whose register the file does not list keeps its bit address.
    for (std::size_t i = 0; i < bits.size(); ++i)
        if (!placed[i] && bits[i].value >= 0x80)
            line(bits[i].name, "bit ", hexNumber(bits[i].value));
    return text;
}

}  // namespace plover51
