// Timers 0, 1 and 2, advanced after each instruction by its machine cycles.
#include "core51/core51.h"

namespace core51 {

namespace {

bool fell(std::uint8_t before, std::uint8_t now, std::uint8_t pin) { return (before & pin) && !(now & pin); }

// Modes 0-2 of timer 0 or 1 by count; true on overflow.
bool countMode(int mode, std::uint8_t &tl, std::uint8_t &th, int count)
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

}  // namespace

void Core::AdvanceRunningTimers(int cycles)
{
    std::uint8_t *d = s_.direct.data();
    const std::uint8_t tmod = d[TMOD];
    const std::uint8_t p3 = d[P3], p1 = d[P1];
    std::uint8_t tcon = d[TCON];
    const bool tr0 = tcon & 0x10, tr1 = tcon & 0x40;
    const int mode0 = tmod & 3, mode1 = (tmod >> 4) & 3;

    // Timer 0 (in mode 3 only TL0; TH0 then runs on TR1 and owns TF1).
    if (tr0 && (!(tmod & 0x08) || (p3 & 0x04))) {
        int count = (tmod & 0x04) ? fell(s_.previousP3, p3, 0x10) : cycles;
        if (mode0 == 3) {
            int value = d[TL0] + count;
            d[TL0] = static_cast<std::uint8_t>(value);
            if (value > 0xFF)
                tcon |= 0x20;
        } else if (count && countMode(mode0, d[TL0], d[TH0], count)) {
            tcon |= 0x20;
        }
    }
    if (mode0 == 3 && tr1) {
        int value = d[TH0] + cycles;
        d[TH0] = static_cast<std::uint8_t>(value);
        if (value > 0xFF)
            tcon |= 0x80;
    }

    // Timer 1 (stopped by its mode 3; while timer 0 is in mode 3 it counts
    // without its overflow flag).
    if (mode1 != 3 && tr1 && (!(tmod & 0x80) || (p3 & 0x08))) {
        int count = (tmod & 0x40) ? fell(s_.previousP3, p3, 0x20) : cycles;
        if (count && countMode(mode1, d[TL1], d[TH1], count) && mode0 != 3)
            tcon |= 0x80;
    }
    d[TCON] = tcon;

    // Timer 2; the baud-rate modes (RCLK, TCLK) are not simulated.
    std::uint8_t t2con = d[T2CON];
    if ((t2con & 0x04) && !(t2con & 0x30)) {
        const bool t2exEdge = (t2con & 0x08) && fell(s_.previousP1, p1, 0x02);
        const bool capture = t2con & 0x01;
        if (t2exEdge) {
            t2con |= 0x40;
            if (capture) {
                d[RCAP2L] = d[TL2];
                d[RCAP2H] = d[TH2];
            } else {
                d[TL2] = d[RCAP2L];
                d[TH2] = d[RCAP2H];
            }
        }
        int count = (t2con & 0x02) ? fell(s_.previousP1, p1, 0x01) : cycles;
        int value = ((d[TH2] << 8) | d[TL2]) + count;
        if (value > 0xFFFF) {
            t2con |= 0x80;
            if (capture) {
                value -= 0x10000;
            } else {
                const int reload = (d[RCAP2H] << 8) | d[RCAP2L];
                while (value > 0xFFFF)
                    value = value - 0x10000 + reload;
            }
        }
        d[TL2] = static_cast<std::uint8_t>(value);
        d[TH2] = static_cast<std::uint8_t>(value >> 8);
        d[T2CON] = t2con;
    }

    if (s_.transmitPending)
        s_.transmitCountdown -= cycles;
    s_.previousP1 = p1;
    s_.previousP3 = p3;
}

}  // namespace core51
