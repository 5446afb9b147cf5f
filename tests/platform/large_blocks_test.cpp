#include "platform/large_blocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Words = std::vector<std::uint64_t, platform::LargeBlockAllocator<std::uint64_t>>;

// A table grown by doubling passes through heap blocks, blocks cut from a
// shared large page and blocks mapped on their own: it keeps every value.
TEST(LargeBlocks, ATableGrownThroughEveryKindOfBlockKeepsItsValues)
{
    Words words;
    for (std::uint64_t i = 0; i < (std::uint64_t{3} << 20) / sizeof(std::uint64_t); ++i)
        words.push_back(i * 7);
    for (std::uint64_t i = 0; i < words.size(); ++i)
        ASSERT_EQ(words[i], i * 7) << i;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(words.data()) % platform::large_blocks::kLargePage, 0u);
}

// Blocks cut from one shared page do not overlap, and once all of them are
// released the page serves again, while a block still held keeps its bytes.
TEST(LargeBlocks, SharedBlocksStayApartAndThePageIsUsedAgain)
{
    constexpr std::size_t kWords = (std::size_t{256} << 10) / sizeof(std::uint64_t);
    platform::LargeBlockAllocator<std::uint64_t> allocator;
    std::vector<std::uint64_t *> blocks;
    for (int b = 0; b < 12; ++b) {  // more than one page holds
        blocks.push_back(allocator.allocate(kWords));
        for (std::size_t i = 0; i < kWords; ++i)
            blocks.back()[i] = static_cast<std::uint64_t>(b) << 32 | i;
    }
    for (int b = 0; b < 12; ++b)
        for (std::size_t i = 0; i < kWords; i += 4099)
            ASSERT_EQ(blocks[b][i], static_cast<std::uint64_t>(b) << 32 | i) << b;
    for (int b = 0; b < 11; ++b)
        allocator.deallocate(blocks[b], kWords);
    std::uint64_t *again = allocator.allocate(kWords);
    for (std::size_t i = 0; i < kWords; ++i)
        again[i] = ~i;
    for (std::size_t i = 0; i < kWords; i += 4099)
        ASSERT_EQ(blocks[11][i], std::uint64_t{11} << 32 | i);
    allocator.deallocate(again, kWords);
    allocator.deallocate(blocks[11], kWords);
}

}  // namespace
