/*
 * Fills the two byte stores past their limits and holds the counts they report against what comes
 * back out. The ring has a fixed capacity and reuses space that was read; the buffer is held to
 * the limit passed with each append.
 */
#include "buffers.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

using namespace lunet;

TEST(RawRing, HoldsAtMost16383AndDropsTheRest)
{
    RawRing ring;
    std::vector<std::uint8_t> in(20000);
    std::iota(in.begin(), in.end(), 0);
    EXPECT_EQ(ring.put(in.data(), in.size()), 16383u);
    EXPECT_EQ(ring.level(), 16383u);
    std::vector<std::uint8_t> out(20000);
    ASSERT_EQ(ring.take(out.data(), out.size()), 16383u);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 16383, in.begin()));
    EXPECT_TRUE(ring.empty());
}

TEST(RawRing, LevelCountsOnlyUnreadBytesAfterWrapping)
{
    RawRing ring;
    std::vector<std::uint8_t> block(10000, 7);
    std::vector<std::uint8_t> out(10000);
    ring.put(block.data(), block.size());
    ring.take(out.data(), 9000);
    ring.put(block.data(), block.size());  // the write position wraps past the end
    // 9000 of the first 10000 bytes were read, so 1000 + 10000 = 11000 are unread, still under
    // 16383, and the second block fits whole.
    EXPECT_EQ(ring.level(), 11000u);
    ring.take(out.data(), 10000);
    EXPECT_EQ(ring.level(), 1000u);
    ring.discard();
    EXPECT_EQ(ring.level(), 0u);
    EXPECT_EQ(ring.put(block.data(), block.size()), 10000u);
}

TEST(ByteBuffer, TakeMovesTheRestForwardAndAppendStopsAtTheLimit)
{
    ByteBuffer buffer;
    // Six characters are offered against a limit of 5, so 'f' is dropped.
    EXPECT_EQ(buffer.append("abcdef", 6, 5), 5u);
    char out[8] = {};
    EXPECT_EQ(buffer.take(out, 2), 2u);
    EXPECT_EQ(std::string(out, 2), "ab");
    EXPECT_EQ(std::string(buffer.data(), buffer.size()), "cde");
    EXPECT_EQ(buffer.take(out, 8), 3u);
    EXPECT_TRUE(buffer.empty());
}
