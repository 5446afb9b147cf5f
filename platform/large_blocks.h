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

#include "platform/export.h"

#include <cstddef>

namespace platform {

namespace large_blocks {

// Below this a block comes from the heap: the pages it touches cost less
// than clearing a large page.
inline constexpr std::size_t kThreshold = std::size_t{128} << 10;
inline constexpr std::size_t kLargePage = std::size_t{2} << 20;

// A mapping of whole large pages (size a multiple of kLargePage), starting
// on one; bad_alloc when there is none.
PLATFORM_API void *mapLarge(std::size_t size);

// Blocks up to half a large page are cut one after the other from a shared
// one, kept once per process in this library: a table that grows by
// doubling fills one large page, not one for each size it passes through.
PLATFORM_API void *allocate(std::size_t bytes);
PLATFORM_API void release(void *block, std::size_t bytes);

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
