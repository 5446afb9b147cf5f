#include "petrel/find/search_history.h"

#include <gtest/gtest.h>

using namespace petrel;
using List = std::vector<std::string>;

TEST(SearchHistory, LoadsTheNonEmptyKeysInOrder)
{
    std::array<std::string, kHistorySize> keys;
    keys[0] = "mov";
    keys[2] = "R1";
    keys[15] = "last";
    EXPECT_EQ(HistoryFromKeys(keys), (List{"mov", "R1", "last"}));
    EXPECT_EQ(HistoryFromKeys({}), List{});
}

TEST(SearchHistory, TheCurrentTextIsFirstAndNotRepeated)
{
    List sixteen;
    for (int i = 1; i <= 16; ++i)
        sixteen.push_back("t" + std::to_string(i));

    struct Case {
        std::string current;
        List list;
        List keys;
    };
    const Case cases[] = {
        {"new", {"a", "b"}, {"new", "a", "b"}},
        {"b", {"a", "b", "c"}, {"b", "a", "c"}},
        {"a", {"a"}, {"a"}},
        {"A", {"a"}, {"A", "a"}},  // compared with case
        {"", {}, {""}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HistoryToKeys(c.current, c.list), c.keys) << c.current;

    // Sixteen keys at most: the list's first fifteen follow the new text.
    const List keys = HistoryToKeys("new", sixteen);
    ASSERT_EQ(keys.size(), 16u);
    EXPECT_EQ(keys.front(), "new");
    EXPECT_EQ(keys.back(), "t15");
    // A text from the list moves to the top; one key fewer is written.
    const List picked = HistoryToKeys("t7", sixteen);
    ASSERT_EQ(picked.size(), 15u);
    EXPECT_EQ(picked[0], "t7");
    EXPECT_EQ(std::count(picked.begin(), picked.end(), "t7"), 1);
}
