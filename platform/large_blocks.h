#pragma once
// Memory for the large tables a tool fills once in a run (line records,
// symbols, their index). The kernel maps a block page by page as it is first
// written, and on this kind of machine each of those faults costs more than
// the work done on the page: a block of many pages is mapped on its own and
// asks for large pages, so that filling a megabyte takes one fault, not 256.
// Where large pages are not to be had, it is mapped as any other block.
// Small blocks come from the heap as usual.
//
//   std::vector<Record, platform::LargeBlockAllocator<Record>> records;

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>

namespace platform {

namespace large_blocks {

// Below this a block comes from the heap: the pages it touches cost less
// than clearing a large page.
inline constexpr std::size_t kThreshold = std::size_t{128} << 10;
inline constexpr std::size_t kLargePage = std::size_t{2} << 20;

inline std::size_t mappedSize(std::size_t bytes) { return (bytes + kLargePage - 1) & ~(kLargePage - 1); }

// A mapping of whole large pages, starting on one.
inline void *mapLarge(std::size_t size)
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
inline constexpr std::size_t kShared = kLargePage / 2;
inline constexpr std::size_t kHeader = 64;

struct SharedPage {
    std::mutex lock;
    char *page = nullptr;
    std::size_t used = 0;
};
inline SharedPage shared;

inline std::size_t &blockCount(char *page) { return *reinterpret_cast<std::size_t *>(page); }

inline void *allocate(std::size_t bytes)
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

inline void release(void *block, std::size_t bytes)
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

}  // namespace large_blocks

template <typename T> struct LargeBlockAllocator {
    using value_type = T;

    LargeBlockAllocator() = default;
    template <typename U> LargeBlockAllocator(const LargeBlockAllocator<U> &) {}

    T *allocate(std::size_t n) { return static_cast<T *>(large_blocks::allocate(n * sizeof(T))); }
    void deallocate(T *block, std::size_t n) { large_blocks::release(block, n * sizeof(T)); }

    template <typename U> bool operator==(const LargeBlockAllocator<U> &) const { return true; }
};

}  // namespace platform
