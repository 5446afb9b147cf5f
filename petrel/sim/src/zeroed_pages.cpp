/*
 * Hands out zeroed blocks by cutting them in sequence from large mapped chunks, and unmaps a chunk
 * once its last block has come back. One mutex guards the list of chunks for both calls. Returned
 * space is never handed out again, which is what keeps new blocks zeroed without clearing them.
 */
#include "petrel/sim/zeroed_pages.h"

#include "platform/large_blocks.h"

#include <sys/mman.h>

#include <cstdint>
#include <mutex>
#include <vector>

namespace petrel {
namespace {

constexpr std::size_t kLargePage = platform::large_blocks::kLargePage;
constexpr std::size_t kChunk = 2 * kLargePage;
constexpr std::size_t kAlign = 64;

// Rounds up to a multiple of unit: 65 bytes in units of 64 become 128.
std::size_t roundUp(std::size_t bytes, std::size_t unit) { return (bytes + unit - 1) / unit * unit; }

struct Chunk {
    unsigned char *base;
    std::size_t size;
    std::size_t used;  // blocks are taken from here on
    std::size_t live;  // blocks not given back
};

struct Chunks {
    std::mutex mutex;
    std::vector<Chunk> list;  // the last one takes new blocks
};

Chunks &chunks()
{
    static Chunks *all = new Chunks;  // outlives every static owner of a block
    return *all;
}

}  // namespace

void *takeZeroedBlock(std::size_t bytes)
{
    // A request for 0 bytes still takes 64, so each live block has an address of its own.
    const std::size_t size = roundUp(bytes == 0 ? 1 : bytes, kAlign);
    Chunks &all = chunks();
    std::lock_guard lock(all.mutex);
    // Only the last chunk is tried, and what is left in earlier ones stays unused. A request
    // larger than kChunk gets a chunk rounded up to fit it.
    if (all.list.empty() || all.list.back().size - all.list.back().used < size) {
        const std::size_t chunk = roundUp(size, kChunk);
        all.list.push_back({static_cast<unsigned char *>(platform::large_blocks::mapLarge(chunk)), chunk, 0, 0});
    }
    Chunk &c = all.list.back();
    unsigned char *block = c.base + c.used;
    c.used += size;
    ++c.live;
    return block;
}

void giveBackZeroedBlock(void *block, std::size_t bytes)
{
    if (block == nullptr)
        return;
    (void)bytes;
    Chunks &all = chunks();
    std::lock_guard lock(all.mutex);
    const auto *at = static_cast<unsigned char *>(block);
    for (auto c = all.list.begin(); c != all.list.end(); ++c) {
        // The owner is found by address range, so the size passed in isn't needed.
        if (at < c->base || at >= c->base + c->size)
            continue;
        // Each block must come back exactly once, since an extra return would unmap memory still
        // in use by others.
        if (--c->live == 0) {
            ::munmap(c->base, c->size);
            all.list.erase(c);
        }
        return;
    }
}

}  // namespace petrel
