// Zeroed memory mapped from the system (bad_alloc when there is none): a
// page is made only when first written. A block of a large size is put in
// 2 MB pages where the system offers them: one fault then makes 512 small
// pages' worth, and faults cost more than the work of filling the pages.
// Used for the simulator's code cells and the assembler's large tables.
#pragma once

#include <cstddef>
#include <new>

namespace petrel {

// Blocks from this size on are mapped in 2 MB pages.
inline constexpr std::size_t kLargePageBlock = std::size_t{128} << 10;

void *mapZeroedPages(std::size_t bytes);
void unmapZeroedPages(void *pages, std::size_t bytes);

// One mapping owned.
class ZeroedPages {
public:
    explicit ZeroedPages(std::size_t bytes) : pages_(mapZeroedPages(bytes)), bytes_(bytes) {}
    ~ZeroedPages() { unmapZeroedPages(pages_, bytes_); }
    ZeroedPages(const ZeroedPages &) = delete;
    ZeroedPages &operator=(const ZeroedPages &) = delete;
    unsigned char *data() const { return static_cast<unsigned char *>(pages_); }

private:
    void *pages_;
    std::size_t bytes_;
};

// For the standard containers: blocks of kLargePageBlock and more mapped as
// above, smaller ones from the heap.
template <typename T> struct LargePageAllocator {
    using value_type = T;
    LargePageAllocator() = default;
    template <typename U> LargePageAllocator(const LargePageAllocator<U> &) {}
    T *allocate(std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        return static_cast<T *>(bytes >= kLargePageBlock ? mapZeroedPages(bytes) : ::operator new(bytes));
    }
    void deallocate(T *p, std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= kLargePageBlock)
            unmapZeroedPages(p, bytes);
        else
            ::operator delete(p);
    }
    template <typename U> bool operator==(const LargePageAllocator<U> &) const { return true; }
};

}  // namespace petrel
