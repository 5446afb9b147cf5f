/*
 * Checks that fetching the default map replaces the caller's seven entries with exactly five.
 */
#include "interfaces/trellissetup/trellissetup.h"

#include <gtest/gtest.h>

TEST(DefaultMap, FiveStartAddressesInSpaceOrder)
{
    std::vector<std::uint32_t> map{1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(Melk51GetDefaultMap(map), 1);
    EXPECT_EQ(map, (std::vector<std::uint32_t>{0x100, 0x7000, 0x20, 0x80, 0}));
}
