#pragma once
// What the Watch dialog accepts: an address text, the memory space and the
// width chosen, checked together before the dialog closes.

#include <cstdint>
#include <string>
#include <string_view>

namespace plover51 {

enum class WatchWidth { Byte, Word, Bit };

struct WatchPlace {
    std::uint16_t address = 0;
    // -1 for a byte or word.
    int bitNumber = -1;
    int space = 0;
    bool twoBytes = false;

    bool operator==(const WatchPlace &) const = default;
};

struct WatchCheck {
    // Empty when the fields fit together.
    std::string error;
    WatchPlace place;
};

// The address is a number (a bit address when the width is Bit) or a byte
// address, a dot and a bit number 0 to 7, which always means a bit.
WatchCheck CheckWatchAddress(std::string_view addressText, int space, WatchWidth width);

}  // namespace plover51
