#pragma once
// The counting of timers 0 and 1, shared by the timers and the run loop.
#include <cstdint>

namespace core51 {

// Modes 0-2 of timer 0 or 1 by count; true on overflow.
inline bool countMode(int mode, std::uint8_t &tl, std::uint8_t &th, int count)
{
    switch (mode) {
    case 0: {  // 13 bits: TL's low five bits carry into TH
        int low = (tl & 0x1F) + count;
        tl = static_cast<std::uint8_t>(low);
        if (low < 32)
            return false;
        tl = static_cast<std::uint8_t>(low - 32);
        th = static_cast<std::uint8_t>(th + 1);
        return th == 0;
    }
    case 1: {
        int value = ((th << 8) | tl) + count;
        tl = static_cast<std::uint8_t>(value);
        th = static_cast<std::uint8_t>(value >> 8);
        return value > 0xFFFF;
    }
    case 2: {  // 8 bits, reloaded from TH
        int value = tl + count;
        if (value <= 0xFF) {
            tl = static_cast<std::uint8_t>(value);
            return false;
        }
        while (value > 0xFF)
            value = value - 0x100 + th;
        tl = static_cast<std::uint8_t>(value);
        return true;
    }
    default: return false;
    }
}

}  // namespace core51
