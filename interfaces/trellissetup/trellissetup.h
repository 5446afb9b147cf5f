#pragma once
// TrellisSetup: the linker's default memory map, the start addresses a
// project links at when its options name none.

#include <cstdint>
#include <vector>

#ifdef TRELLISSETUP_BUILDING
#define TRELLISSETUP_API __attribute__((visibility("default")))
#else
#define TRELLISSETUP_API
#endif

// Fills five entries in the order CODE, XDATA, DATA, IDATA, BIT (the order
// the linker takes its start addresses in); returns 1.
TRELLISSETUP_API int Melk51GetDefaultMap(std::vector<std::uint32_t> &map);
