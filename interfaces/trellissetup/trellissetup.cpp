#include "interfaces/trellissetup/trellissetup.h"

#include "optbox51/options/options.h"

int Melk51GetDefaultMap(std::vector<std::uint32_t> &map)
{
    // The values of the linker option sheet's Defaults button.
    map.assign(optbox51::DefaultMemoryMap.begin(), optbox51::DefaultMemoryMap.end());
    return 1;
}
