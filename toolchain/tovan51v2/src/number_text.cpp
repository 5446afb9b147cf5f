/*
 * Turns digit text into a 32-bit value by accumulating in 64 bits, digit by digit, and stopping at
 * the first character outside the base.
 */
#include "number_text.h"

namespace tovan51v2 {

namespace {

int digitOf(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    // Larger than any base up to 36, so the caller's d >= base test rejects it.
    return 99;
}

}  // namespace

std::optional<DigitValue> convertDigits(std::string_view digits, int base)
{
    if (digits.empty())
        return std::nullopt;
    DigitValue result;
    std::uint64_t wide = 0;
    for (char c : digits) {
        const int d = digitOf(c);
        if (d >= base)
            return std::nullopt;
        wide = wide * static_cast<unsigned>(base) + static_cast<unsigned>(d);
        // The flag stays set once raised: hexadecimal 100000000 gives value 0 with overflow.
        if (wide > 0xFFFFFFFFu) {
            result.overflow = true;
            wide &= 0xFFFFFFFFu;
        }
    }
    result.value = static_cast<std::uint32_t>(wide);
    return result;
}

}  // namespace tovan51v2
