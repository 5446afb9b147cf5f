// The 8051 names every program of the stand-alone IDE's assembler knows
// without defining them: 27 special function registers and 132 bits
// (P1.3, TCON.0 ... and the flag names IT0, TI, EA, CY ...).
#pragma once

#include <optional>
#include <string_view>

namespace petrel {

struct PredefinedName {
    std::string_view name;
    int address;
};

int GetSfrCount();  // 27
// The row i, or null outside 0 to 26.
const PredefinedName *GetSfrName(int i);
int GetBitCount();  // 132
const PredefinedName *GetBitName(int i);

// The direct address of an SFR name, the bit address of a bit name, in any
// letter case.
std::optional<int> FindPredefinedSfr(std::string_view name);
std::optional<int> FindPredefinedBit(std::string_view name);

}  // namespace petrel
