#pragma once
// A value typed for an entry of the SFR or the watch list: how the text
// reads, and the limits of a byte, a word and a bit with the list's own
// messages.

#include "plover51/debug/memval.h"

#include <optional>
#include <string_view>

namespace plover51 {

enum class ValueList { Sfr, Watch };

// The SFR list reads hexadecimal ("1A", "0x1A"); none when the text gives no
// number.
std::optional<long long> ReadSfrValueText(std::string_view text);

// The watch list reads decimal first, as far as the text goes, and
// hexadecimal when no decimal number starts it. In a hexadecimal column a
// text that is not wholly decimal reads as hexadecimal, so "1A" is 1AH and
// the column's own "0x1A" stays 1AH.
std::optional<long long> ReadWatchValueText(std::string_view text, bool hexColumn);

// The message that refuses the value for the entry, or null when it fits.
const char *ValueLimitMessage(const MEMVAL &entry, long long value, ValueList list);

}  // namespace plover51
