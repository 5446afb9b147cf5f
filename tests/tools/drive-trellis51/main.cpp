// Links through the linker's exports only, as the IDE's build does, and
// prints the queued lines as the build pane would show them.
//
//   drive-trellis51 [-g] [-m CODE,XDATA,DATA,IDATA,BIT] HEXFILE INPUT...
//
// -g writes the map file; -m gives the start addresses in hexadecimal
// (default: the default memory map). Exit 0 when the link has no errors.
#include "interfaces/trellissetup/trellissetup.h"
#include "toolchain/trellis51/trellis51.h"

#include "platform/recording_router.h"

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr platform::WindowHandle Window = 1;
constexpr unsigned Queued = 1328;

int usage()
{
    std::fprintf(stderr, "usage: drive-trellis51 [-g] [-m CODE,XDATA,DATA,IDATA,BIT] HEXFILE INPUT...\n");
    return 2;
}

bool parseMap(const std::string &text, std::vector<std::uint32_t> &map)
{
    std::vector<std::uint32_t> values;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        char *end = nullptr;
        const unsigned long value = std::strtoul(item.c_str(), &end, 16);
        if (item.empty() || *end != '\0' || value > 0xFFFFFFFFul)
            return false;
        values.push_back(std::uint32_t(value));
    }
    if (values.size() != 5)
        return false;
    map = values;
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    bool debug = false;
    std::vector<std::uint32_t> map;
    Melk51GetDefaultMap(map);
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; ++i) {
        if (std::strcmp(argv[i], "-g") == 0)
            debug = true;
        else if (std::strcmp(argv[i], "-m") == 0 && i + 1 < argc) {
            if (!parseMap(argv[++i], map))
                return usage();
        } else
            return usage();
    }
    if (argc - i < 2)
        return usage();
    const std::string hex = argv[i++];
    const std::vector<std::string> inputs(argv + i, argv + argc);

    platform::RecordingRouter router;
    Melk51SetNotifyOutputMsg(Window, Queued);
    Melk51SetStartAddresses(map);
    Melk51GenerateDebugInfo(debug ? 1 : 0);
    const int errors = Melk51Link(hex, inputs);

    char buffer[4096];
    int more = 0;
    while (Melk51GetOutputMsg(buffer, sizeof buffer, more)) {
        std::string line = buffer;
        while (more && Melk51GetOutputMsg(buffer, sizeof buffer, more))
            line += buffer;
        std::printf("%s\n", line.c_str());
    }
    return errors == 0 ? 0 : 1;
}
