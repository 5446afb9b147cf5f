/*
 * Maps error bit numbers to message texts and counts the bits set in a mask.
 */
#include "error_bits.h"

#include <array>
#include <bit>

namespace tovan51 {

std::string_view errorBitText(int bit)
{
    // Order follows the bit numbers: index 6 belongs to mask 0x040. A new bit needs its text here.
    static constexpr std::array<std::string_view, kErrorBitCount> texts = {
        "Duplicate Label",       "Illegal Label",     "Unexpected Operand(s)",           "Operand Expected",
        "Illegal Operand",       "Too Many Operands", "Attempt to Branch Out of Bounds", "Illegal Op Code",
        "Unresolved Operand(s)",
    };
    return bit >= 0 && bit < kErrorBitCount ? texts[static_cast<std::size_t>(bit)] : std::string_view{};
}

int errorCount(std::uint16_t bits) { return bits == 0 ? 0 : std::popcount(bits); }

}  // namespace tovan51
