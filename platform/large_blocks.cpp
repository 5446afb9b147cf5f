#include "platform/large_blocks.h"

#include <sys/mman.h>

#include <cstdint>
#include <mutex>
#include <new>

namespace platform::large_blocks {

namespace {

std::size_t mappedSize(std::size_t bytes) { return (bytes + kLargePage - 1) & ~(kLargePage - 1); }

}  // namespace

void *mapLarge(std::size_t size)
{
    // Mapped a large page longer, then trimmed to start on a large page.
    void *mapped = ::mmap(nullptr, size + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kLargePage - 1) & ~(kLargePage - 1);
    if (aligned > start)
        ::munmap(mapped, aligned - start);
    if (const std::size_t tail = kLargePage - (aligned - start); tail > 0)
        ::munmap(reinterpret_cast<void *>(aligned + size), tail);
    ::madvise(reinterpret_cast<void *>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void *>(aligned);
}

// Blocks up to half a large page are cut one after the other from a shared
// one: a table that grows by doubling fills one large page, not one for each
// size it passes through. The page counts its blocks in its first bytes and
// goes when the last is released (one that is still being cut from starts
// again from its beginning).
namespace {

constexpr std::size_t kShared = kLargePage / 2;
constexpr std::size_t kHeader = 64;

struct SharedPage {
    std::mutex lock;
    char *page = nullptr;
    std::size_t used = 0;
};
SharedPage shared;

std::size_t &blockCount(char *page) { return *reinterpret_cast<std::size_t *>(page); }

}  // namespace

void *allocate(std::size_t bytes)
{
    if (bytes < kThreshold)
        return ::operator new(bytes);
    if (bytes > SIZE_MAX / 2)
        throw std::bad_alloc();
    if (bytes > kShared)
        return mapLarge(mappedSize(bytes));
    const std::size_t size = (bytes + kHeader - 1) & ~(kHeader - 1);
    const std::lock_guard<std::mutex> hold(shared.lock);
    if (shared.page == nullptr || shared.used + size > kLargePage) {
        // The page given up goes with the last of its blocks.
        if (shared.page != nullptr && blockCount(shared.page) == 0)
            ::munmap(shared.page, kLargePage);
        shared.page = static_cast<char *>(mapLarge(kLargePage));
        blockCount(shared.page) = 0;
        shared.used = kHeader;
    }
    char *block = shared.page + shared.used;
    shared.used += size;
    ++blockCount(shared.page);
    return block;
}

void release(void *block, std::size_t bytes)
{
    if (bytes < kThreshold) {
        ::operator delete(block);
        return;
    }
    if (bytes > kShared) {
        ::munmap(block, mappedSize(bytes));
        return;
    }
    char *page = reinterpret_cast<char *>(reinterpret_cast<std::uintptr_t>(block) & ~(kLargePage - 1));
    const std::lock_guard<std::mutex> hold(shared.lock);
    if (--blockCount(page) > 0)
        return;
    if (page == shared.page)
        shared.used = kHeader;
    else
        ::munmap(page, kLargePage);
}

}  // namespace platform::large_blocks
