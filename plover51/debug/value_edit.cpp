/*
 * Turns typed text into a number and checks it against the entry's width, in two separate steps.
 * The readers return a long long, wider than any entry, so that a negative or oversized decimal
 * survives reading and ValueLimitMessage can refuse it with a message. No number at all is
 * reported as an empty optional instead.
 */
#include "plover51/debug/value_edit.h"

#include "plover51/debug/sfr_file.h"

#include <cctype>

namespace plover51 {

namespace {

// Strips blanks and tabs at both ends; a text of nothing else gives an empty view. The result
// points into the caller's text.
std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// An optional sign and the decimal digits that follow it; whole tells
// whether nothing else came after them.
std::optional<long long> leadingDecimal(std::string_view text, bool &whole)
{
    std::size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        at = 1;
    const std::size_t start = at;
    long long value = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
        // Far beyond every limit: stays refused without overflowing.
        if (value < 1'000'000'000'000LL)
            value = value * 10 + (text[at] - '0');
        ++at;
    }
    // Set even when no digit was read: a lone "-" is whole but gives no number, so the result has
    // to be tested first.
    whole = at == text.size();
    if (at == start)
        return std::nullopt;
    return negative ? -value : value;
}

}  // namespace

std::optional<long long> ReadSfrValueText(std::string_view text)
{
    const std::optional<std::uint32_t> value = ParseHexText(trimmed(text));
    return value ? std::optional<long long>(*value) : std::nullopt;
}

std::optional<long long> ReadWatchValueText(std::string_view text, bool hexColumn)
{
    text = trimmed(text);
    bool whole = false;
    const std::optional<long long> decimal = leadingDecimal(text, whole);
    // In a hexadecimal column "12" is whole and stays decimal 12, while "1A" stops after the 1 and
    // is read again as 26. Elsewhere "12x" gives 12.
    if (decimal && (whole || !hexColumn))
        return decimal;
    return ReadSfrValueText(text);
}

const char *ValueLimitMessage(const MEMVAL &entry, long long value, ValueList list)
{
    const bool sfr = list == ValueList::Sfr;
    if (entry.IsBit())
        return value == 0 || value == 1 ? nullptr : "Bit value should be either 0 or 1";
    if (entry.IsWord()) {
        if (value >= 0 && value <= 0xFFFF)
            return nullptr;
        return sfr ? "Word value should be between 0x00 .. 0xFFFF" : "Word value should be in the range [0x00..0xFFFF]";
    }
    if (value >= 0 && value <= 0xFF)
        return nullptr;
    return sfr ? "Byte value should be between 0x00 .. 0xFF" : "Byte value should be in the range [0x00..0xFF]";
}

}  // namespace plover51
