/*
 * Keeps stored link settings within usable bounds and converts them between the form the profile
 * holds, the form the combos show and the text the status bar shows. One table pairs rate texts
 * with divisors, and its order ties a combo index to a divisor in both directions. The functions
 * hold no state and answer out-of-range input with a default, a clamped value or an empty text.
 */
#include "plover51/board/tty_settings.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace plover51 {

namespace {

struct BaudChoice {
    std::string_view text;
    int divisor;
};

// Each text is 115200 divided by its divisor, truncated: divisor 7 gives 16457. The row order is
// the combo's order, so a moved row also changes what an index means.
constexpr std::array<BaudChoice, BaudChoices> Bauds{{
    {"115200", 1},
    {"57600", 2},
    {"38400", 3},
    {"28800", 4},
    {"23040", 5},
    {"19200", 6},
    {"16457", 7},
    {"14400", 8},
    {"12800", 9},
    {"11520", 10},
    {"10472", 11},
    {"9600", 12},
    {"4800", 24},
    {"2400", 48},
    {"1200", 96},
}};

// Position of the 9600 row counted from 0; it has to follow the row if the table changes.
constexpr int Index9600 = 11;
// Marks "off" when the character offered is NUL, whose negative is 0.
constexpr int OffWithNul = -128;

}  // namespace

int AcceptedPort(int stored) { return stored >= 1 && stored <= PortCount ? stored : DefaultPort; }

int AcceptedDivisor(int stored)
{
    const bool offered =
        std::any_of(Bauds.begin(), Bauds.end(), [stored](const BaudChoice &b) { return b.divisor == stored; });
    return offered ? stored : DefaultDivisor;
}

int ClampDelay(int value) { return std::clamp(value, 0, MaxDelay); }

std::string_view BaudText(int index)
{
    return index >= 0 && index < BaudChoices ? Bauds[index].text : std::string_view{};
}

int DivisorForBaudIndex(int index) { return index >= 0 && index < BaudChoices ? Bauds[index].divisor : DefaultDivisor; }

int BaudIndexForDivisor(int divisor)
{
    for (int i = 0; i < BaudChoices; ++i)
        if (Bauds[i].divisor == divisor)
            return i;
    return Index9600;
}

bool LineAckOn(int lineAck) { return lineAck >= 0 && lineAck <= 127; }

int LineAckCharacter(int lineAck)
{
    // A value beyond the range (a hand-edited profile) still offers a character.
    const long magnitude = lineAck < 0 ? -static_cast<long>(lineAck) : lineAck;
    // The modulo undoes both forms of off: -46 gives 46, and -128 gives 0, the NUL.
    return static_cast<int>(magnitude % 128);
}

int LineAckValue(bool on, int character)
{
    character = std::clamp(character, 0, 127);
    if (on)
        return character;
    // A plain negation would turn NUL into 0, which LineAckOn reads as on.
    return character == 0 ? OffWithNul : -character;
}

std::string ConnectionText(bool connected, int port, int divisor)
{
    if (!connected || divisor <= 0)
        return "Disconnected";
    return "COM" + std::to_string(port) + "  " + std::to_string(115200 / divisor);
}

std::string DefaultDevice(int port) { return "/dev/ttyS" + std::to_string(port - 1); }

}  // namespace plover51

namespace plover51 {

std::string AckCharText(int character)
{
    static constexpr const char *Controls[] = {
        "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT", "LF",  "VT",  "FF", "CR", "SO", "SI",
        "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM", "SUB", "ESC", "FS", "GS", "RS", "US"};
    // The mask keeps the index inside Controls and the hex text at four characters.
    character &= 0x7F;
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", character);
    std::string name;
    if (character < 0x20)
        name = Controls[character];
    else if (character == 0x20)
        name = "SP";
    else if (character == 0x7F)
        name = "DEL";
    else
        name = std::string(1, static_cast<char>(character));
    return std::string(hex) + " (" + name + ")";
}

}  // namespace plover51
