/*
 * Checks how stored settings are made valid and which folder the workspace and data files go to.
 * Numbers are tested one by one against three validators, and the folder rules with and without a
 * program folder.
 */
#include "petrel/shell/settings.h"

#include <gtest/gtest.h>

namespace petrel {
namespace {

TEST(PetrelSettings, ValuesOutOfTheirRangeFallBackToTheDefault)
{
    struct Case {
        long long value;
        int tab, font, processor;
    };
    // The value is checked at full width: 1LL << 40 cut to 32 bits would be 0, a valid processor
    // type, instead of falling back to 1.
    const Case cases[] = {
        {0, 8, 10, 0},   {1, 1, 10, 1},   {3, 3, 10, 3},  {4, 4, 10, 1},  {8, 8, 8, 1},          {16, 16, 16, 1},
        {17, 17, 10, 1}, {32, 32, 10, 1}, {33, 8, 10, 1}, {-1, 8, 10, 1}, {1LL << 40, 8, 10, 1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ValidTabWidth(c.value), c.tab) << c.value;
        EXPECT_EQ(ValidFontSize(c.value), c.font) << c.value;
        EXPECT_EQ(ValidProcessorType(c.value), c.processor) << c.value;
    }
}

TEST(PetrelSettings, DefaultWorkspaceAndDataFolder)
{
    Settings settings;
    const std::string user = "/home/u/.config/Tamsel/Petrel";
    EXPECT_EQ(GetDefaultWorkspacePath(settings, user), user + "/DEFAULT.WSP");
    EXPECT_EQ(GetDataDirectory("", settings, user), user);
    // A workspace's own folder comes first, then the program folder if set, then the user's.
    EXPECT_EQ(GetDataDirectory("/w/p/blink.wsp", settings, user), "/w/p");

    settings.appDirectory = "/opt/petrel";
    EXPECT_EQ(GetDefaultWorkspacePath(settings, user), "/opt/petrel/DEFAULT.WSP");
    EXPECT_EQ(GetDataDirectory("", settings, user), "/opt/petrel");
    EXPECT_EQ(GetDataDirectory("/w/p/blink.wsp", settings, user), "/w/p");
}

}  // namespace
}  // namespace petrel
