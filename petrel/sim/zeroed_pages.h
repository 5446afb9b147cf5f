// Zeroed memory for large tables, never used before (bad_alloc when there is
// none). Blocks are carved from 2 MB-aligned chunks that the system may back
// with 2 MB pages: one fault then makes what would be 512 faults of small
// pages, and here a fault costs more than filling its page. The simulator's
// code cells and the assembler's label tables share the chunks, so that one
// run touches few large pages. A chunk is given back once none of its blocks
// is in use; a freed block is not used again before.
#pragma once

#include <cstddef>
#include <new>

namespace petrel {

void *takeZeroedBlock(std::size_t bytes);
void giveBackZeroedBlock(void *block, std::size_t bytes);

// One block owned.
class ZeroedPages {
public:
    explicit ZeroedPages(std::size_t bytes) : block_(takeZeroedBlock(bytes)), bytes_(bytes) {}
    ~ZeroedPages() { giveBackZeroedBlock(block_, bytes_); }
    ZeroedPages(const ZeroedPages &) = delete;
    ZeroedPages &operator=(const ZeroedPages &) = delete;
    unsigned char *data() const { return static_cast<unsigned char *>(block_); }

private:
    void *block_;
    std::size_t bytes_;
};

// For the standard containers: blocks of kLargeTableBlock and more from the
// chunks above, smaller ones from the heap.
inline constexpr std::size_t kLargeTableBlock = std::size_t{64} << 10;

template <typename T> struct LargePageAllocator {
    using value_type = T;
    LargePageAllocator() = default;
    template <typename U> LargePageAllocator(const LargePageAllocator<U> &) {}
    T *allocate(std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        return static_cast<T *>(bytes >= kLargeTableBlock ? takeZeroedBlock(bytes) : ::operator new(bytes));
    }
    void deallocate(T *p, std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= kLargeTableBlock)
            giveBackZeroedBlock(p, bytes);
        else
            ::operator delete(p);
    }
    template <typename U> bool operator==(const LargePageAllocator<U> &) const { return true; }
};

}  // namespace petrel
