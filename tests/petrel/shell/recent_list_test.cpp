/*
 * Checks the list behind the recent-file menus: its order after adding a path, and the texts it
 * gives the menu. Each order case fills a fresh list slot by slot, adds one path and compares all
 * the slots.
 */
#include "petrel/shell/recent_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace petrel {
namespace {

std::vector<std::string> entries(const RecentList &list)
{
    std::vector<std::string> all;
    for (int n = 0; n < RecentList::kSize; ++n)
        all.push_back(list.Entry(n));
    return all;
}

TEST(PetrelRecentList, ANewPathGoesOnTopAndAListedOneMovesThereOnce)
{
    struct Case {
        std::vector<std::string> before;
        const char *added;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {{"", "", "", ""}, "/a", {"/a", "", "", ""}},
        {{"/a", "", "", ""}, "/b", {"/b", "/a", "", ""}},
        {{"/a", "/b", "/c", "/d"}, "/e", {"/e", "/a", "/b", "/c"}},
        {{"/a", "/b", "/c", "/d"}, "/c", {"/c", "/a", "/b", "/d"}},
        {{"/a", "/b", "/c", "/d"}, "/d", {"/d", "/a", "/b", "/c"}},
        {{"/a", "/b", "/c", "/d"}, "/a", {"/a", "/b", "/c", "/d"}},
        // Letter case counts.
        {{"/A", "/b", "", ""}, "/a", {"/a", "/A", "/b", ""}},
        // A doubled entry from a hand-edited profile is not left behind.
        {{"/a", "/c", "/c", "/d"}, "/c", {"/c", "/a", "/d", ""}},
    };
    for (const Case &c : cases) {
        RecentList list;
        // SetEntry fills a slot as it is, so a case can start with a doubled entry, as a loaded
        // profile might.
        for (int n = 0; n < RecentList::kSize; ++n)
            list.SetEntry(n, c.before[static_cast<std::size_t>(n)]);
        list.Add(c.added);
        // Adding /c to /a, /b, /c, /d lifts it out of its old slot, so /d stays; adding the
        // unlisted /e pushes /d off the end.
        EXPECT_EQ(entries(list), c.after) << c.added;
    }
}

TEST(PetrelRecentList, MenuTextsNumberTheEntriesFromOne)
{
    RecentList list;
    list.Add("/w/b.a51");
    list.Add("/w/a.a51");
    EXPECT_EQ(list.MenuText(0), "&1 /w/a.a51");
    EXPECT_EQ(list.MenuText(1), "&2 /w/b.a51");
    EXPECT_EQ(list.MenuText(2), "");
    // An index past the last slot gives an empty text, like an unused slot.
    EXPECT_EQ(list.MenuText(4), "");
}

}  // namespace
}  // namespace petrel
