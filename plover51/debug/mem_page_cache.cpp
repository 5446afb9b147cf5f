/*
 * Moves memory bytes between the debug windows and the target, which is either the simulator or a
 * board. A read finds its page and fetches it whole if it is not loaded; a write changes the page,
 * then passes the byte or the page on. Pages exist only while referenced, so AddRef must come
 * before reads and writes, and Release must match it. On a board, internal data and SFRs travel
 * together in one core image, so those two spaces depend on each other's pages. Board calls are
 * counted, which lets reads be refused and work be postponed while one is in progress.
 */
#include "plover51/debug/mem_page_cache.h"

#include "interfaces/vantor/vantor.h"
#include "interfaces/vireo8031/vireo8031.h"

#include <algorithm>

namespace plover51 {

namespace {

// An SFR's offset in its page is its own address, so only the upper half of that page is exchanged
// with the target. In the core image the SFRs follow 256 bytes of internal data: SFR 90H is at 256
// + 10H = 272.
constexpr int SfrBase = 0x80;
constexpr int FullSpacePages = 256;

// Address 1234H splits into page 12H and offset 34H.
int pageOf(std::uint16_t address) { return address >> 8; }
int offsetOf(std::uint16_t address) { return address & 0xFF; }

}  // namespace

// --- One space ------------------------------------------------------------------

CMemPageCache::CMemPageCache(int space, MemPageCaches &caches)
    : space_(space), caches_(caches), pages_(space == CodeSpace || space == XDataSpace ? FullSpacePages : 1)
{
}

MemPage *CMemPageCache::find(int page) const
{
    return page >= 0 && page < pageCount() ? pages_[static_cast<std::size_t>(page)].get() : nullptr;
}

const MemPage *CMemPageCache::page(std::uint16_t address) const { return find(pageOf(address)); }

void CMemPageCache::AddRef(std::uint16_t address)
{
    const int page = pageOf(address);
    // A one-page space accepts addresses 0000H to 00FFH; 0100H already gives page 1 and is
    // dropped.
    if (page >= pageCount())
        return;
    auto &slot = pages_[static_cast<std::size_t>(page)];
    if (!slot) {
        slot = std::make_unique<MemPage>();
        ++allocated_;
    }
    ++slot->refCount;
}

void CMemPageCache::Release(std::uint16_t address)
{
    const int page = pageOf(address);
    if (find(page) == nullptr)
        return;
    auto &slot = pages_[static_cast<std::size_t>(page)];
    // WriteByte and WritePage send their bytes on at once, so the last reference can drop the page
    // with nothing to write back.
    if (--slot->refCount <= 0) {
        slot.reset();
        --allocated_;
    }
}

void CMemPageCache::Invalidate()
{
    for (auto &slot : pages_)
        if (slot)
            slot->loaded = false;
}

bool CMemPageCache::ReadByte(std::uint16_t address, std::uint8_t &byte)
{
    MemPage *page = find(pageOf(address));
    if (caches_.target().isClosing() || page == nullptr)
        return false;
    const bool ok = page->loaded || load(pageOf(address), *page);
    byte = page->bytes[static_cast<std::size_t>(offsetOf(address))];
    return ok;
}

void CMemPageCache::WriteByte(std::uint16_t address, std::uint8_t byte)
{
    MemPage *page = find(pageOf(address));
    if (page == nullptr)
        return;
    // A page that could not be read is not written back over the target.
    if (!page->loaded && !load(pageOf(address), *page))
        return;
    page->bytes[static_cast<std::size_t>(offsetOf(address))] = byte;
    if (caches_.target().isSimulator()) {
        switch (space_) {
        case CodeSpace: VIREO8031_PutCodeMem(address, byte); break;
        case XDataSpace: VIREO8031_PutXDataMem(address, byte); break;
        case IDataSpace: VIREO8031_PutIDataMem(address, byte); break;
        default: VIREO8031_PutSFR(address, byte); break;
        }
        return;
    }
    // For code memory on a board, store() succeeds without sending anything, so the new byte lives
    // only in this page until it is next fetched.
    if (!store(pageOf(address), *page))
        caches_.target().showError("Cannot get memory page");
}

void CMemPageCache::WritePage(int page, std::span<const std::uint8_t, MemPageSize> bytes)
{
    MemPage *target = find(page);
    if (target == nullptr)
        return;
    std::copy(bytes.begin(), bytes.end(), target->bytes.begin());
    if (!store(page, *target))
        caches_.target().showError("Cannot read memory page");
}

bool CMemPageCache::readBoardPage(int page, MemPage &into)
{
    const bool monitor = caches_.target().state() == MonitorDebugState;
    unsigned char *buffer = into.bytes.data();
    if (space_ == CodeSpace)
        return (monitor ? VantorMonReadCodeMemPage(page, buffer) : VantorBpReadCodeMemPage(page, buffer)) != 0;
    return (monitor ? VantorMonReadXDataMemPage(page, buffer) : VantorBpReadXDataMemPage(page, buffer)) != 0;
}

bool CMemPageCache::load(int page, MemPage &into)
{
    if (caches_.target().isSimulator()) {
        // Page 12H starts at 1200H. The one-page spaces need no base, and SFRs start at 80H, which
        // leaves the lower half of their page untouched.
        const unsigned base = static_cast<unsigned>(page) * MemPageSize;
        for (unsigned i = space_ == SfrSpace ? SfrBase : 0; i < MemPageSize; ++i) {
            switch (space_) {
            case CodeSpace: into.bytes[i] = VIREO8031_GetCodeMem(base + i); break;
            case XDataSpace: into.bytes[i] = VIREO8031_GetXDataMem(base + i); break;
            case IDataSpace: into.bytes[i] = VIREO8031_GetIDataMem(i); break;
            default: into.bytes[i] = VIREO8031_GetSFR(i); break;
            }
        }
        into.loaded = true;
        return true;
    }
    // A read asked for while a board call waits for its answer would only
    // find the link busy: the page stays unread, with no error, and the
    // windows read again once the call has ended.
    if (caches_.BoardCallUnderway())
        return false;
    // The guard lasts until this function returns, so a read that arrives during showError() is
    // also turned away by the test above.
    const MemPageCaches::BoardCall call(caches_);
    // Outside code and external data, `into` is itself one of the two pages passed to readCore().
    // Both receive fresh bytes, but only `into` is marked loaded.
    const bool ok = space_ == CodeSpace || space_ == XDataSpace
        ? readBoardPage(page, into)
        : caches_.readCore(caches_.cache(IDataSpace).find(0), caches_.cache(SfrSpace).find(0));
    if (ok)
        into.loaded = true;
    else
        caches_.target().showError("Cannot read memory page");
    return ok;
}

bool CMemPageCache::store(int page, const MemPage &from)
{
    const DebugTarget &target = caches_.target();
    if (target.isSimulator()) {
        const unsigned base = static_cast<unsigned>(page) * MemPageSize;
        for (unsigned i = space_ == SfrSpace ? SfrBase : 0; i < MemPageSize; ++i) {
            switch (space_) {
            case CodeSpace: VIREO8031_PutCodeMem(base + i, from.bytes[i]); break;
            case XDataSpace: VIREO8031_PutXDataMem(base + i, from.bytes[i]); break;
            case IDataSpace: VIREO8031_PutIDataMem(i, from.bytes[i]); break;
            default: VIREO8031_PutSFR(i, from.bytes[i]); break;
            }
        }
        return true;
    }
    const MemPageCaches::BoardCall call(caches_);
    const bool monitor = target.state() == MonitorDebugState;
    switch (space_) {
    case CodeSpace: return true;  // the board's code memory is read only
    case XDataSpace:
        return (monitor ? VantorMonWriteXDataMemPage(page, from.bytes.data())
                        : VantorBpWriteXDataMemPage(page, from.bytes.data())) != 0;
    // writeCore() takes its bytes from the cached pages, so `from` must be the cache's own page,
    // as it is in both callers.
    default: return caches_.writeCore();
    }
}

// --- The four spaces ------------------------------------------------------------

MemPageCaches::MemPageCaches(DebugTarget target) : target_(std::move(target))
{
    for (int space = 0; space < MemorySpaceCount; ++space)
        caches_[static_cast<std::size_t>(space)] = std::make_unique<CMemPageCache>(space, *this);
    // writeCore() gives up if either page is absent, so both must be present even when no window
    // shows them.
    cache(IDataSpace).AddRef(0);
    cache(SfrSpace).AddRef(0);
}

void MemPageCaches::AddRef(int space, std::uint16_t address)
{
    if (valid(space))
        cache(space).AddRef(address);
}

void MemPageCaches::Release(int space, std::uint16_t address)
{
    if (valid(space))
        cache(space).Release(address);
}

bool MemPageCaches::ReadByte(int space, std::uint16_t address, std::uint8_t &byte)
{
    // An invalid space must be stopped here, because cache() would throw; `byte` is then left as
    // it was.
    return valid(space) && cache(space).ReadByte(address, byte);
}

void MemPageCaches::WriteByte(int space, std::uint16_t address, std::uint8_t byte)
{
    if (valid(space))
        cache(space).WriteByte(address, byte);
}

void MemPageCaches::Invalidate(int space)
{
    if (valid(space))
        cache(space).Invalidate();
}

MemPageCaches::BoardCall::BoardCall(MemPageCaches &caches) : caches_(caches) { ++caches_.boardCalls_; }

MemPageCaches::BoardCall::~BoardCall()
{
    // Calls can nest; only the end of the outermost one, when the count is back to 0, runs the
    // waiting work.
    if (--caches_.boardCalls_ > 0)
        return;
    // What waited may start board calls of its own: it runs on a list of
    // its own.
    std::vector<std::function<void()>> waiting;
    waiting.swap(caches_.afterBoardCalls_);
    for (const auto &then : waiting)
        then();
}

void MemPageCaches::AfterBoardCall(std::function<void()> then)
{
    if (boardCalls_ == 0)
        then();
    else
        afterBoardCalls_.push_back(std::move(then));
}

bool MemPageCaches::readCore(MemPage *idata, MemPage *sfr)
{
    unsigned char image[VANTOR_CORE_IMAGE_SIZE];
    // The reply goes into a local image first, so a failed call leaves both pages as they were.
    const bool ok = (target_.state() == MonitorDebugState ? VantorMonReadCore(image) : VantorBpReadCore(image)) != 0;
    if (!ok)
        return false;
    if (idata != nullptr)
        std::copy(image, image + MemPageSize, idata->bytes.begin());
    if (sfr != nullptr)
        std::copy(image + MemPageSize, image + VANTOR_CORE_IMAGE_SIZE, sfr->bytes.begin() + SfrBase);
    return true;
}

bool MemPageCaches::writeCore()
{
    MemPage *idata = cache(IDataSpace).find(0);
    MemPage *sfr = cache(SfrSpace).find(0);
    if (idata == nullptr || sfr == nullptr)
        return false;
    // The image carries both pages: one not read since the last stop is read
    // first, so that its old bytes do not overwrite the board's.
    if (!idata->loaded || !sfr->loaded) {
        // Null protects a page that is already loaded. After a byte is changed in internal data,
        // for example, only an unread SFR page is filled from the board, and the changed byte
        // survives into the image.
        if (!readCore(idata->loaded ? nullptr : idata, sfr->loaded ? nullptr : sfr))
            return false;
        idata->loaded = sfr->loaded = true;
    }
    unsigned char image[VANTOR_CORE_IMAGE_SIZE];
    // The two copies fill 256 + 128 = 384 bytes, the size VANTOR_CORE_IMAGE_SIZE must have.
    std::copy(idata->bytes.begin(), idata->bytes.end(), image);
    std::copy(sfr->bytes.begin() + SfrBase, sfr->bytes.end(), image + MemPageSize);
    return (target_.state() == MonitorDebugState ? VantorMonWriteCore(image) : VantorBpWriteCore(image)) != 0;
}

}  // namespace plover51
