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
#include <new>

namespace platform {

namespace large_blocks {

// Below this a block comes from the heap: the pages it touches cost less
// than clearing a large page.
inline constexpr std::size_t kThreshold = std::size_t{128} << 10;
inline constexpr std::size_t kLargePage = std::size_t{2} << 20;

inline std::size_t mappedSize(std::size_t bytes) { return (bytes + kLargePage - 1) & ~(kLargePage - 1); }

inline void *allocate(std::size_t bytes)
{
    if (bytes < kThreshold)
        return ::operator new(bytes);
    if (bytes > SIZE_MAX / 2)
        throw std::bad_alloc();
    const std::size_t size = mappedSize(bytes);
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

inline void release(void *block, std::size_t bytes)
{
    if (bytes < kThreshold)
        ::operator delete(block);
    else
        ::munmap(block, mappedSize(bytes));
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
