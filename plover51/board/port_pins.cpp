/*
 * Finds the pin under a point and keeps one byte per port, which presses flip and the chip
 * overwrites. HitTest yields the pin for MouseDown, and MouseUp flips back what a plain press left
 * in pressed_.
 */
#include "plover51/board/port_pins.h"

namespace plover51 {

namespace {

// The index of the band [p(k+2), p(k+3)) holding v, for k below count.
std::optional<int> band(int v, int pitch, int count)
{
    // With a pitch of 19, v = 60 falls in [57, 76) and gives 1.
    for (int k = 0; k < count; ++k)
        if (v >= pitch * (k + 2) && v < pitch * (k + 3))
            return k;
    return std::nullopt;
}

}  // namespace

std::optional<Pin> PinGrid::HitTest(int x, int y) const
{
    const std::optional<int> row = band(y, pitch(), PortRows);
    const std::optional<int> column = band(x, pitch(), PinColumns);
    if (!row || !column)
        return std::nullopt;
    return Pin{*row, 7 - *column};
}

PortChange PortPins::invert(Pin pin)
{
    values_[pin.port] = static_cast<std::uint8_t>(values_[pin.port] ^ (1u << pin.bit));
    return {pin.port, values_[pin.port]};
}

std::optional<PortChange> PortPins::MouseDown(std::optional<Pin> at, bool shift)
{
    // A press begins by forgetting any held pin, so a miss or a shifted press leaves nothing for
    // MouseUp to flip.
    pressed_.reset();
    if (!at || at->port < 0 || at->port >= PortRows || at->bit < 0 || at->bit >= PinColumns)
        return std::nullopt;
    if (!shift)
        pressed_ = at;
    return invert(*at);
}

std::optional<PortChange> PortPins::MouseUp()
{
    if (!pressed_)
        return std::nullopt;
    const Pin pin = *pressed_;
    pressed_.reset();
    return invert(pin);
}

bool PortPins::SetValue(int port, int value)
{
    if (port < 0 || port >= PortRows || values_[port] == (value & 0xFF))
        return false;
    values_[port] = static_cast<std::uint8_t>(value);
    return true;
}

}  // namespace plover51
