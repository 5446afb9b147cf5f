/*
 * Tests an index from name hashes to entry numbers that does not hold the names. The caller keeps
 * them, gives add() a hash and a number, and passes find() a predicate that tells whether a
 * candidate number is the name sought.
 */
#include "platform/name_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(NameIndex, FindsEveryNameThroughGrowthAndMissesTheRest)
{
    std::vector<std::string> names;
    platform::NameIndex index;
    // Entry k must be names[k], so a name is pushed before its number is added.
    const auto find = [&](const std::string &name) {
        return index.find(platform::hashName(name), [&](std::uint32_t k) { return names[k] == name; });
    };
    for (int i = 0; i < 5000; ++i) {
        names.push_back("L" + std::to_string(i));
        index.add(platform::hashName(names.back()), names.size() - 1);
    }
    EXPECT_EQ(index.size(), 5000u);
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(find("L" + std::to_string(i)), i);
    EXPECT_EQ(find("L5000"), -1);
    EXPECT_EQ(find(""), -1);
    index.clear();
    EXPECT_EQ(find("L1"), -1);
}

TEST(NameIndex, TellsNamesOfOneHashApartByTheirEntries)
{
    const std::vector<std::string> names = {"alpha", "beta", "gamma"};
    platform::NameIndex index;
    for (std::size_t k = 0; k < names.size(); ++k)
        index.add(42, k);
    // All three entries share hash 42, so the predicate alone decides between them.
    for (std::size_t k = 0; k < names.size(); ++k)
        EXPECT_EQ(index.find(42, [&](std::uint32_t i) { return names[i] == names[k]; }), static_cast<long>(k));
    EXPECT_EQ(index.find(42, [](std::uint32_t) { return false; }), -1);
    // The predicate accepts anything, so -1 here means that an entry with another hash is never
    // offered as a match.
    EXPECT_EQ(index.find(43, [](std::uint32_t) { return true; }), -1);
}

}  // namespace
