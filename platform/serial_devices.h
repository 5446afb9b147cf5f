#pragma once
// The serial devices of this machine, for the port dialogs of both IDEs:
// the on-board and plug-in UARTs (ttyS), USB serial adapters (ttyUSB) and
// USB modems and boards (ttyACM), and the stable names udev gives USB
// devices under /dev/serial/by-id. Any other path (a pseudo-terminal) is
// typed by the user.
//
//     for (const platform::SerialDeviceEntry &d : platform::listSerialDevices())
//         combo.addItem(d.path);            // "/dev/ttyUSB0", ...

#include "platform/export.h"

#include <string>
#include <vector>

namespace platform {

struct SerialDeviceEntry {
    std::string path;         // what the line opens
    std::string description;  // "USB serial adapter", or the device a by-id name leads to
    bool operator==(const SerialDeviceEntry &) const = default;
};

// The devices present under root (the system's "/": root/dev and, to tell
// which ttyS nodes have a UART behind them, root/sys/class/tty): by kind
// (ttyS, ttyUSB, ttyACM) in number order, then the by-id names in name
// order. A ttyS node is left out when sysfs says its port has no UART
// (type 0); without a sysfs entry it is listed.
PLATFORM_API std::vector<SerialDeviceEntry> listSerialDevices(const std::string &root = "/");

}  // namespace platform
