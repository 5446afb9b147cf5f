// The three processor tables of predefined names.

#include "sfr_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace tovan51 {
namespace {

// Codes 1, 4, 99 and -1 are expected to hold as many names as code 0, so a code outside 0 to 4
// still has to give a table instead of failing.
TEST(Tovan51SfrTables, HoldTheirNamesSorted)
{
    struct Expected {
        int code;
        std::size_t names;
    };
    for (Expected e : {Expected{0, 178}, Expected{1, 178}, Expected{2, 267}, Expected{3, 313}, Expected{4, 178},
                       Expected{99, 178}, Expected{-1, 178}}) {
        const auto &entries = SfrTable::forProcessor(e.code).entries();
        EXPECT_EQ(entries.size(), e.names) << "code " << e.code;
        // Sorting alone accepts equal neighbours, so the check for duplicates below is needed as
        // well.
        EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(),
                                   [](const SfrEntry &a, const SfrEntry &b) { return a.name < b.name; }));
        // Looking only at neighbours finds every duplicate just because the order was checked
        // first: in an unsorted table two equal names could stand apart.
        EXPECT_TRUE(std::adjacent_find(entries.begin(), entries.end(), [](const SfrEntry &a, const SfrEntry &b) {
                        return a.name == b.name;
                    }) == entries.end());
    }
}

struct LookupCase {
    int code;
    const char *name;
    // An empty optional means the table lacks the name, which differs from a value of zero:
    // "reset" is found and is 0x00.
    std::optional<std::uint8_t> value;
};

class Tovan51SfrLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(Tovan51SfrLookup, FindsTheTablesValue)
{
    // Comparing optionals fails on a wrong value, on a name that is missing, and on one that is
    // found but should not be.
    EXPECT_EQ(SfrTable::forProcessor(GetParam().code).lookup(GetParam().name), GetParam().value);
}

// Bit names count up from their register's address, so acc.7 is 0xE0 + 7 = 0xE7. The same name may
// differ by processor: rcap2h is 0xCB for code 0 and 0xE0 for code 2.
INSTANTIATE_TEST_SUITE_P(
    ByProcessor, Tovan51SfrLookup,
    ::testing::Values(
        // 8052
        LookupCase{0, "ac", 0xD6}, LookupCase{0, "ACC", 0xE0}, LookupCase{0, "acc.7", 0xE7}, LookupCase{0, "b.0", 0xF0},
        LookupCase{0, "ea", 0xAF}, LookupCase{0, "ie.7", 0xAF}, LookupCase{0, "reset", 0x00},
        LookupCase{0, "timer1", 0x1B}, LookupCase{0, "wr", 0xB6}, LookupCase{0, "rcap2h", 0xCB},
        LookupCase{0, "t2con.7", 0xCF}, LookupCase{0, "adcon", std::nullopt}, LookupCase{1, "tr2", 0xCA},
        LookupCase{4, "cprl2", 0xC8},
        // 80C515/80C535
        LookupCase{2, "ea", std::nullopt}, LookupCase{2, "eal", 0xAF}, LookupCase{2, "ie", std::nullopt},
        LookupCase{2, "ip.3", std::nullopt}, LookupCase{2, "exen2", 0xBF}, LookupCase{2, "exf2", 0xC7},
        LookupCase{2, "rcap2h", 0xE0}, LookupCase{2, "rcap2l", 0xE0}, LookupCase{2, "tf2", 0xC6},
        LookupCase{2, "p5.7", 0xFF}, LookupCase{2, "ien1.0", 0xB8}, LookupCase{2, "intexf2", 0x2B},
        LookupCase{2, "acc", 0xE0}, LookupCase{2, "adcon0", std::nullopt},
        // 80C517/80C537
        LookupCase{3, "rcap2h", 0xCB}, LookupCase{3, "rcap2l", 0xCA}, LookupCase{3, "exen2", 0xBF},
        LookupCase{3, "wdtrel", 0x86}, LookupCase{3, "cmh7", 0xF5}, LookupCase{3, "adcon.1", 0xD9},
        LookupCase{3, "ea", std::nullopt},
        // only letters begin a name; names compare in full
        LookupCase{0, "1acc", std::nullopt}, LookupCase{0, "_acc", std::nullopt}, LookupCase{0, "accx", std::nullopt},
        LookupCase{0, "acc.8", std::nullopt}, LookupCase{0, "", std::nullopt}));

}  // namespace
}  // namespace tovan51
