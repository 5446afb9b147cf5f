/*
 * Checks that output lines keep their order, that the longest length is tracked until Clear, and
 * that an index outside the list yields an empty string.
 */
#include "petrel/shell/output_list.h"

#include <gtest/gtest.h>

namespace petrel {
namespace {

TEST(PetrelOutputList, KeepsLinesInOrderAndTheLongestLengthUntilCleared)
{
    COutputList list;
    list.AddLine("Assembling /w/a.a51");
    // The longest line sits in the middle, so neither the first nor the last length passes for the
    // maximum.
    list.AddLine(std::string(300, 'x'));
    list.AddLine("Pass 1 complete");
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetLine(0), "Assembling /w/a.a51");
    EXPECT_EQ(list.GetLine(2), "Pass 1 complete");
    EXPECT_EQ(list.GetLongestLength(), 300u);
    EXPECT_EQ(list.GetLine(3), "");
    EXPECT_EQ(list.GetLine(-1), "");

    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetLongestLength(), 0u);
    list.AddLine("ab");
    EXPECT_EQ(list.GetLongestLength(), 2u);
}

}  // namespace
}  // namespace petrel
