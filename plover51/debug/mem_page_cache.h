#pragma once
// The debugger's view of target memory: one cache per memory space, of
// 256-byte pages fetched whole from the simulator or the board and shared by
// reference count between the page windows and the watched values.
//
// Writes: on the simulator one byte is written as that byte alone (a page
// written back would send SBUF again and rewrite ports); the board takes
// whole pages and core images, and never code memory.

#include "plover51/debug/debug_target.h"
#include "plover51/debug/memval.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace plover51 {

inline constexpr int MemPageSize = 256;
using PageBytes = std::array<std::uint8_t, MemPageSize>;

struct MemPage {
    PageBytes bytes{};
    bool loaded = false;
    int refCount = 0;
};

class MemPageCaches;

class CMemPageCache {
public:
    CMemPageCache(int space, MemPageCaches &caches);

    int space() const { return space_; }
    // 256 for code and external data, 1 for internal data and SFRs.
    int pageCount() const { return static_cast<int>(pages_.size()); }
    // The pages present.
    int allocated() const { return allocated_; }
    // The page of the address, or null when it is not present.
    const MemPage *page(std::uint16_t address) const;

    // Makes the page on first use (not loaded) and counts one reference;
    // an address beyond the space's pages is ignored.
    void AddRef(std::uint16_t address);
    // One reference less; the page goes with its last one.
    void Release(std::uint16_t address);
    // Every present page is fetched again on its next read.
    void Invalidate();
    // False without a byte while the application closes or when the page
    // is not present; false with the page's old byte when the board did not
    // answer.
    bool ReadByte(std::uint16_t address, std::uint8_t &byte);
    // Into a present page (read first when not loaded), then to the target.
    void WriteByte(std::uint16_t address, std::uint8_t byte);
    // The bytes into the present page, then the whole page to the target.
    void WritePage(int page, std::span<const std::uint8_t, MemPageSize> bytes);

private:
    friend class MemPageCaches;
    MemPage *find(int page) const;
    // Fetches the page from the target; false when the board failed.
    bool load(int page, MemPage &into);
    // Writes the page back; false when the board failed.
    bool store(int page, const MemPage &from);
    // Code and external data from the board's page calls.
    bool readBoardPage(int page, MemPage &into);

    int space_;
    MemPageCaches &caches_;
    std::vector<std::unique_ptr<MemPage>> pages_;
    int allocated_ = 0;
};

// The four caches, owned by the application: the single internal-data and
// SFR pages are referenced once here, for the caches' whole life.
class MemPageCaches : public MemoryPages {
public:
    explicit MemPageCaches(DebugTarget target);

    CMemPageCache &cache(int space) { return *caches_.at(static_cast<std::size_t>(space)); }
    const DebugTarget &target() const { return target_; }

    void AddRef(int space, std::uint16_t address) override;
    void Release(int space, std::uint16_t address) override;
    bool ReadByte(int space, std::uint16_t address, std::uint8_t &byte) override;
    void WriteByte(int space, std::uint16_t address, std::uint8_t byte) override;
    void Invalidate(int space) override;
    bool IsClosing() const override { return target_.isClosing(); }
    bool BoardCallUnderway() const override { return boardCalls_ > 0; }
    void AfterBoardCall(std::function<void()> then) override;

private:
    friend class CMemPageCache;
    // Counts a board call for as long as it lasts; the last one to end runs
    // what waited for it.
    class BoardCall {
    public:
        explicit BoardCall(MemPageCaches &caches);
        ~BoardCall();
        BoardCall(const BoardCall &) = delete;
        BoardCall &operator=(const BoardCall &) = delete;

    private:
        MemPageCaches &caches_;
    };
    bool valid(int space) const { return space >= 0 && space < MemorySpaceCount; }
    // The board's core image: internal data 00-FF, then the SFRs 80-FF.
    bool readCore(MemPage *idata, MemPage *sfr);
    bool writeCore();

    DebugTarget target_;
    std::array<std::unique_ptr<CMemPageCache>, MemorySpaceCount> caches_;
    int boardCalls_ = 0;
    std::vector<std::function<void()>> afterBoardCalls_;
};

}  // namespace plover51
