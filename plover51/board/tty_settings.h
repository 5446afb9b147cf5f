#pragma once
// The serial link settings of the TTY bar and the rules they are kept by:
// the port, the rate as a divisor of 115200, the delays and the line
// acknowledge of ASCII downloads, and each port's device.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace plover51 {

// The profile section of the link's and the terminal's settings.
inline constexpr char TtySettingsSection[] = "TTY Settings";

inline constexpr int DefaultPort = 2;
inline constexpr int DefaultDivisor = 12;  // 9600
inline constexpr int DefaultCharDelay = 0;
inline constexpr int DefaultLineDelay = 10;
inline constexpr int DefaultLineAck = -46;
inline constexpr int PortCount = 4;
inline constexpr int MaxDelay = 100;

struct TtySettings {
    int port = DefaultPort;  // 1 to 4 (COM1 to COM4)
    int divisor = DefaultDivisor;
    int charDelay = DefaultCharDelay;
    int lineDelay = DefaultLineDelay;
    // 0 to 127: the character awaited after each line; negative: none, its
    // absolute value (modulo 128) being the character the dialog offers.
    int lineAck = DefaultLineAck;
    // Each port's device; empty for the default /dev/ttyS<n-1>.
    std::array<std::string, PortCount> devices;

    int rate() const { return 115200 / divisor; }
};

// What a stored value becomes at load.
int AcceptedPort(int stored);
// Only the divisors the dialog offers; any other gives the default.
int AcceptedDivisor(int stored);
int ClampDelay(int value);

// The rates of the baud combo, fastest first.
inline constexpr int BaudChoices = 15;
std::string_view BaudText(int index);
// The divisor of a combo index; no selection (-1) gives the default.
int DivisorForBaudIndex(int index);
// The index showing a divisor; one the combo lacks shows 9600.
int BaudIndexForDivisor(int divisor);

// The line acknowledge in the dialog: whether its check box is on and the
// character its combo selects.
bool LineAckOn(int lineAck);
int LineAckCharacter(int lineAck);
// The value the dialog stores. Off keeps the character offered and always
// reads back as off, NUL included.
int LineAckValue(bool on, int character);

// "COM%d  %d" while connected, else "Disconnected".
std::string ConnectionText(bool connected, int port, int divisor);

// The default device of a port.
std::string DefaultDevice(int port);

}  // namespace plover51

namespace plover51 {

// The item of the line acknowledge combo for a character 0 to 127:
// "0x00 (NUL)" to "0x7F (DEL)".
std::string AckCharText(int character);

}  // namespace plover51
