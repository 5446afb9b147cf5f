#include "petrel/sim/zeroed_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace petrel {
namespace {

constexpr std::size_t kLargePage = std::size_t{2} << 20;

std::size_t roundUp(std::size_t bytes, std::size_t unit) { return (bytes + unit - 1) / unit * unit; }

// A large block takes whole 2 MB pages, at a 2 MB boundary.
std::size_t mappedSize(std::size_t bytes)
{
    return bytes >= kLargePageBlock ? roundUp(bytes, kLargePage) : roundUp(bytes == 0 ? 1 : bytes, 4096);
}

}  // namespace

void *mapZeroedPages(std::size_t bytes)
{
    const std::size_t size = mappedSize(bytes);
    const bool large = bytes >= kLargePageBlock;
    const std::size_t reach = large ? size + kLargePage : size;
    void *mapped = ::mmap(nullptr, reach, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    if (!large)
        return mapped;
    // Keep the 2 MB-aligned part, give the rest back.
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kLargePage - 1) & ~(std::uintptr_t{kLargePage} - 1);
    if (aligned > start)
        ::munmap(mapped, aligned - start);
    if (const std::uintptr_t end = start + reach; end > aligned + size)
        ::munmap(reinterpret_cast<void *>(aligned + size), end - (aligned + size));
    ::madvise(reinterpret_cast<void *>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void *>(aligned);
}

void unmapZeroedPages(void *pages, std::size_t bytes)
{
    if (pages != nullptr)
        ::munmap(pages, mappedSize(bytes));
}

}  // namespace petrel
