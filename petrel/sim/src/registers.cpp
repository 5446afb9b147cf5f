// The registers and results as the views and the watch list name them, and
// the views' row texts.
#include "petrel/sim/simulator.h"
#include "petrel/sim/value_format.h"

#include <algorithm>
#include <cstdio>

namespace petrel {

namespace {

bool inTable(int i, std::size_t size) { return i >= 0 && static_cast<std::size_t>(i) < size; }

// The mask limits the output to two digits, so 1A0H appends "A0" and digits always has room for
// the terminating zero.
void appendHexByte(std::string &text, int value)
{
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02X", value & 0xFF);
    text += digits;
}

}  // namespace

// The current bank is looked up at each call, so the same index names another byte once the
// program switches banks. Index 2 is R0: with registerBankBase 8, index 4 (R2) reads address 0AH.
std::int32_t CSimulator::GetRegister(int i) const
{
    const auto &s = core_.state();
    switch (i) {
    case 0: return s.direct[core51::ACC];
    case 1: return s.direct[core51::B];
    case 10: return s.direct[core51::SP];
    case kRegisterPC: return s.pc;
    case kRegisterDPTR: return s.direct[core51::DPH] * 256 + s.direct[core51::DPL];
    default: return i >= 2 && i <= 9 ? s.direct[(s.registerBankBase + i - 2) & 0xFF] : -1;
    }
}

// The writing counterpart of GetRegister, with the same indices. An index outside the table writes
// nothing.
void CSimulator::PutRegister(int i, std::int32_t value)
{
    const auto byte = static_cast<std::uint8_t>(value);
    switch (i) {
    case 0: core_.WriteDirect(core51::ACC, byte); break;
    case 1: core_.WriteDirect(core51::B, byte); break;
    case 10: core_.WriteDirect(core51::SP, byte); break;
    // The mask wraps the value into 16 bits, so SetPC's own range check can't reject it: 10005H
    // becomes 0005H. SetPC moves the run target along, which keeps IsRunning false after the edit.
    case kRegisterPC: SetPC(value & 0xFFFF); break;
    case kRegisterDPTR:
        // The casts drop everything above bit 15: 12345H writes 23H to DPH and 45H to DPL.
        core_.WriteDirect(core51::DPH, static_cast<std::uint8_t>(value >> 8));
        core_.WriteDirect(core51::DPL, byte);
        break;
    default:
        if (i >= 2 && i <= 9)
            core_.WriteDirect(core_.state().registerBankBase + i - 2, byte);
        break;
    }
}

std::int64_t CSimulator::GetResult(int i) const
{
    if (i == 0)
        return core_.state().cycles;
    if (i == 1)
        return core_.state().highestStackPointer;
    return -1;
}

const char *CSimulator::GetRegisterName(int i)
{
    return inTable(i, RegisterNameTable.size()) ? RegisterNameTable[static_cast<std::size_t>(i)] : nullptr;
}

const char *CSimulator::GetResultName(int i)
{
    return inTable(i, ResultNameTable.size()) ? ResultNameTable[static_cast<std::size_t>(i)] : nullptr;
}

std::string CSimulator::FormatRegisterLine(int i, int radix, int defaultRadix) const
{
    const char *name = GetRegisterName(i);
    if (name == nullptr)
        return {};
    std::string text = std::string(" ") + name + "  ";
    // The name check has already limited i to 0 through 12, so GetRegister can't return its
    // out-of-range -1 here and the cast to unsigned keeps the value.
    const auto value = static_cast<std::uint32_t>(GetRegister(i));
    if (i == kRegisterPC || i == kRegisterDPTR)
        FormatPairValue(text, value, radix, defaultRadix);
    else
        FormatByteValue(text, value, radix, defaultRadix);
    return text;
}

std::string CSimulator::FormatPortLine(int i, int radix, int defaultRadix) const
{
    if (!inTable(i, PortNameTable.size()))
        return {};
    std::string text = std::string(" ") + PortNameTable[static_cast<std::size_t>(i)] + " ";
    // The port registers lie 10H apart, so port 2 is read at P0 + 20H.
    FormatByteValue(text, core_.state().direct[static_cast<std::size_t>(core51::P0 + i * 0x10)], radix, defaultRadix);
    return text;
}

std::string CSimulator::FormatControlRegisterLine(int row, int radix, int defaultRadix) const
{
    if (!inTable(row, ControlRegisterTable.size()))
        return {};
    const ControlRegisterRow &r = ControlRegisterTable[static_cast<std::size_t>(row)];
    const auto &direct = core_.state().direct;
    std::string text = r.name;
    if (r.high < 0)
        FormatByteValue(text, direct[static_cast<std::size_t>(r.low)], radix, defaultRadix);
    else
        FormatPairValue(text, direct[static_cast<std::size_t>(r.high)] * 256u + direct[static_cast<std::size_t>(r.low)],
                        radix, defaultRadix);
    return text;
}

std::string CSimulator::FormatDramLine(int address, int radix, int defaultRadix) const
{
    if (address < 0 || address > 0xFF)
        return {};
    std::string text = " ";
    appendHexByte(text, address);
    text += ": ";
    FormatByteValue(text, core_.state().direct[static_cast<std::size_t>(address)], radix, defaultRadix);
    return text;
}

std::string CSimulator::FormatIramLine(int address, int radix, int defaultRadix) const
{
    if (address < 0 || address > 0xFF)
        return {};
    std::string text = " ";
    appendHexByte(text, address);
    text += ": ";
    // Indirect addressing reaches the upper RAM from 80H up, where FormatDramLine's direct array
    // holds the special function registers.
    FormatByteValue(text, core_.ReadIndirect(address), radix, defaultRadix);
    return text;
}

std::string CSimulator::FormatXramRow(int row) const
{
    // This bound keeps row * 16 + k below kCodeSize, because xram_ does no checking of its own.
    if (row < 0 || row >= kCodeSize / 16)
        return {};
    char text[8];
    std::snprintf(text, sizeof text, "%04X:", row * 16);
    std::string line = text;
    for (int k = 0; k < 16; ++k) {
        line += ' ';
        appendHexByte(line, xram_[static_cast<std::size_t>(row * 16 + k)]);
    }
    return line;
}

// The first digit stands in column 6, after "%04X:" and a blank, and each byte takes three
// columns. Column 10 in row 2 gives 4 / 3 = 1, plus 32, so offset 33. The clamp sends a caret in
// the address part to byte 0 and one past the end to byte 15; the row is not limited.
std::int32_t CSimulator::XramCaretToOffset(int column, int row) { return std::clamp(column - 6, 0, 47) / 3 + row * 16; }

}  // namespace petrel
