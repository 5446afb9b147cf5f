#pragma once
// The predefined SFR, bit and vector names of the 8051 family, one source
// for the absolute assembler's name tables and the SFR definition files of
// the IDE. Names are lower case.

#include <cstdint>
#include <string>
#include <vector>

namespace toolchain {

enum class SfrKind : std::uint8_t {
    Register,     // a special-function register at a byte address
    BitRegister,  // the same, bit-addressable (it also gives <name>.0 to .7)
    Bit,          // a bit address
    Vector,       // an interrupt vector, a code address
    // A register name the assembler accepts that the chip lacks: the
    // assembler's value stands, the chip's register list leaves it out.
    Alias,
};

struct SfrName {
    std::string name;
    std::uint8_t value = 0;
    SfrKind kind = SfrKind::Register;
    // Timer 2's names: the 8052 has them, the 8051 not.
    bool timer2 = false;
};

// The absolute assembler's processor codes: 2 the 80C515/80C535 table, 3
// the 80C517/80C537 table, any other the 8052 table. Sorted by name.
std::vector<SfrName> predefinedSfrNames(int processorCode);

}  // namespace toolchain
