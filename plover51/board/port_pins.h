#pragma once
// The port pins of the SimIO pane without a window: the grid's geometry
// (all of it follows from the height of the pin image), the hit test, and
// the pins' values with the press and release rules.

#include <array>
#include <cstdint>
#include <optional>

namespace plover51 {

inline constexpr int PortRows = 4;
inline constexpr int PinColumns = 8;

struct Pin {
    int port = 0;  // 0 to 3 for P0 to P3
    int bit = 0;   // 0 to 7
    bool operator==(const Pin &) const = default;
};

// Positions in the pins window for pin images cell pixels square.
class PinGrid {
public:
    explicit PinGrid(int cell) : cell_(cell) {}
    int cell() const { return cell_; }
    int pitch() const { return cell_ + 3; }
    // Column i shows bit 7 - i.
    int columnX(int i) const { return pitch() * (i + 2); }
    int rowY(int r) const { return pitch() * (r + 2); }
    int headY() const { return pitch(); }
    int labelX() const { return 6; }
    int valueX() const { return cell_ * 10 + 36; }
    int captionX() const { return cell_ * 2 + 6; }
    int captionY() const { return 120; }
    // The row's area redrawn after a change: x from 2p to 13p.
    int rowLeft() const { return 2 * pitch(); }
    int rowRight() const { return 13 * pitch(); }
    // The pin under the point, or none.
    std::optional<Pin> HitTest(int x, int y) const;

private:
    int cell_;
};

struct PortChange {
    int port = 0;
    int value = 0;
    bool operator==(const PortChange &) const = default;
};

class PortPins {
public:
    // A press on a point: a plain press holds the pin inverted until the
    // release, a shifted one inverts it for good. The change to send, if
    // the press hit a pin.
    std::optional<PortChange> MouseDown(std::optional<Pin> at, bool shift);
    // The held pin back as it was, wherever the button is released.
    std::optional<PortChange> MouseUp();

    // A port's value from the chip; false when the port is not 0 to 3 or
    // the value is already shown.
    bool SetValue(int port, int value);
    int value(int port) const { return values_[port]; }
    bool high(int port, int bit) const { return (values_[port] >> bit) & 1; }
    std::optional<Pin> pressed() const { return pressed_; }

    // Drawing: which ports differ from what was drawn, and marking them drawn.
    bool changed(int port) const { return values_[port] != drawn_[port]; }
    int drawnValue(int port) const { return drawn_[port]; }
    void markDrawn(int port) { drawn_[port] = values_[port]; }

private:
    PortChange invert(Pin pin);

    std::array<std::uint8_t, PortRows> values_{0xFF, 0xFF, 0xFF, 0xFF};
    std::array<std::uint8_t, PortRows> drawn_{0xFF, 0xFF, 0xFF, 0xFF};
    std::optional<Pin> pressed_;
};

}  // namespace plover51
