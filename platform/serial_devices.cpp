/*
 * Builds the list from two directory scans: the nodes in dev whose names fit an entry of kKinds,
 * then the links in dev/serial/by-id. Nodes are gathered as tuples of kind index, number and name,
 * so a plain tuple sort puts them in order. No device is opened, and a directory that cannot be
 * read adds no entries instead of reporting an error.
 */
#include "platform/serial_devices.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>

namespace platform {

namespace {

namespace fs = std::filesystem;

struct Kind {
    const char *prefix;
    const char *description;
};
// The index here is the first sort key, and the UART check applies to index 0 alone, so ttyS has
// to stay first.
constexpr Kind kKinds[] = {
    {"ttyS", "serial port"},
    {"ttyUSB", "USB serial adapter"},
    {"ttyACM", "USB serial device"},
};

// The number after the prefix, or -1 when the rest is no number.
long numberAfter(const std::string &name, const std::string &prefix)
{
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return -1;
    long number = 0;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        // The bound is tested before the next digit goes in, so number never passes 1000009 and
        // cannot overflow. "ttyS10" gives 1, then 10; "ttyS1a" gives -1.
        if (name[i] < '0' || name[i] > '9' || number > 100000)
            return -1;
        number = number * 10 + (name[i] - '0');
    }
    return number;
}

// sysfs gives a port without a UART the type 0.
bool hasUart(const fs::path &sysTty, const std::string &name)
{
    std::ifstream type(sysTty / name / "type");
    int value = 0;
    if (!(type >> value))
        return true;  // nothing to tell by
    return value != 0;
}

}  // namespace

std::vector<SerialDeviceEntry> listSerialDevices(const std::string &root)
{
    const fs::path dev = fs::path(root) / "dev";
    const fs::path sysTty = fs::path(root) / "sys/class/tty";
    // By kind, then by number: /dev/ttyS2 before /dev/ttyS10.
    std::vector<std::tuple<std::size_t, long, std::string>> found;
    std::error_code error;
    for (fs::directory_iterator it(dev, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        for (std::size_t k = 0; k < std::size(kKinds); ++k) {
            const long number = numberAfter(name, kKinds[k].prefix);
            if (number >= 0 && (k != 0 || hasUart(sysTty, name)))
                found.emplace_back(k, number, name);
        }
    }
    error.clear();
    std::sort(found.begin(), found.end());
    std::vector<SerialDeviceEntry> devices;
    for (const auto &[k, number, name] : found)
        devices.push_back({(dev / name).string(), kKinds[k].description});

    const fs::path byId = dev / "serial/by-id";
    std::vector<SerialDeviceEntry> named;
    for (fs::directory_iterator it(byId, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        // The link's text is taken as stored: "../../ttyUSB0" gives the description "ttyUSB0". If
        // the link cannot be read, the entry stays, with an empty description.
        const fs::path target = fs::read_symlink(it->path(), ignored);
        named.push_back({it->path().string(), target.empty() ? std::string() : target.filename().string()});
    }
    std::sort(named.begin(), named.end(), [](const auto &a, const auto &b) { return a.path < b.path; });
    devices.insert(devices.end(), named.begin(), named.end());
    return devices;
}

}  // namespace platform
