// Timers 0, 1 and 2, advanced after each instruction by its machine cycles.
#include "core51/core51.h"
#include "timer_modes.h"

namespace core51 {

namespace {

// True for a pin that was high at the previous call and is low now.
bool fell(std::uint8_t before, std::uint8_t now, std::uint8_t pin) { return (before & pin) && !(now & pin); }

}  // namespace

// Pin edges are found by comparing the ports with the copies saved at the end of the previous
// call, so a counter input adds at most one per call, however many cycles passed.
void Core::AdvanceRunningTimers(int cycles)
{
    std::uint8_t *d = s_.direct.data();
    const std::uint8_t tmod = d[TMOD];
    const std::uint8_t pins3 = d[P3], pins1 = d[P1];
    // Timers 0 and 1 collect their overflow flags in this copy, which is written back once both
    // are done. Flags are only set here, not cleared.
    std::uint8_t t = d[TCON];
    const bool tr0 = t & tcon::TR0, tr1 = t & tcon::TR1;
    const int mode0 = tmod & tmod::MODE0, mode1 = (tmod & tmod::MODE1) >> 4;

    // Timer 0 (in mode 3 only TL0; TH0 then runs on TR1 and owns TF1).
    if (tr0 && (!(tmod & tmod::GATE0) || (pins3 & p3::INT0))) {
        int count = (tmod & tmod::CT0) ? fell(s_.previousP3, pins3, p3::T0) : cycles;
        if (mode0 == 3) {
            int value = d[TL0] + count;
            d[TL0] = static_cast<std::uint8_t>(value);
            if (value > 0xFF)
                t |= tcon::TF0;
        } else if (count && countMode(mode0, d[TL0], d[TH0], count)) {
            t |= tcon::TF0;
        }
    }
    if (mode0 == 3 && tr1) {
        // This half counts cycles only; the gate and counter bits of timer 0 are not consulted.
        int value = d[TH0] + cycles;
        d[TH0] = static_cast<std::uint8_t>(value);
        if (value > 0xFF)
            t |= tcon::TF1;
    }

    // Timer 1 (stopped by its mode 3; while timer 0 is in mode 3 it counts
    // without its overflow flag).
    if (mode1 != 3 && tr1 && (!(tmod & tmod::GATE1) || (pins3 & p3::INT1))) {
        int count = (tmod & tmod::CT1) ? fell(s_.previousP3, pins3, p3::T1) : cycles;
        // The count is tested first so that registers stay untouched when no edge came. The mode 0
        // test comes last because timer 1 must still advance when its flag is withheld.
        if (count && countMode(mode1, d[TL1], d[TH1], count) && mode0 != 3)
            t |= tcon::TF1;
    }
    d[TCON] = t;

    // Timer 2; the baud-rate modes (RCLK, TCLK) are not simulated.
    std::uint8_t t2 = d[T2CON];
    if ((t2 & t2con::TR2) && !(t2 & (t2con::RCLK | t2con::TCLK))) {
        const bool t2exEdge = (t2 & t2con::EXEN2) && fell(s_.previousP1, pins1, p1::T2EX);
        const bool capture = t2 & t2con::CPRL2;
        // Capture or reload happens before counting, so a capture stores the value from before
        // this call's cycles, and a reload has them added on top.
        if (t2exEdge) {
            t2 |= t2con::EXF2;
            if (capture) {
                d[RCAP2L] = d[TL2];
                d[RCAP2H] = d[TH2];
            } else {
                d[TL2] = d[RCAP2L];
                d[TH2] = d[RCAP2H];
            }
        }
        int count = (t2 & t2con::CT2) ? fell(s_.previousP1, pins1, p1::T2) : cycles;
        int value = ((d[TH2] << 8) | d[TL2]) + count;
        if (value > 0xFFFF) {
            t2 |= t2con::TF2;
            if (capture) {
                value -= 0x10000;
            } else {
                const int reload = (d[RCAP2H] << 8) | d[RCAP2L];
                // Repeats because a high reload value can overflow again: with reload 0xFFFE,
                // 0x10003 becomes 0x10001 and then 0xFFFF. Each pass lowers the value by at least
                // 1, so the loop ends.
                while (value > 0xFFFF)
                    value = value - 0x10000 + reload;
            }
        }
        d[TL2] = static_cast<std::uint8_t>(value);
        d[TH2] = static_cast<std::uint8_t>(value >> 8);
        d[T2CON] = t2;
    }

    if (s_.transmitPending)
        s_.transmitCountdown -= cycles;
    // Saved even when the timers are stopped, so a timer started later does not count an old edge.
    s_.previousP1 = pins1;
    s_.previousP3 = pins3;
}

}  // namespace core51
