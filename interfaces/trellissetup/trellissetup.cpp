#include "trellissetup.h"

int Melk51GetDefaultMap(std::vector<std::uint32_t> &map)
{
    // The values of the linker option sheet's Defaults button.
    map = {0x100, 0x7000, 0x20, 0x80, 0};
    return 1;
}
