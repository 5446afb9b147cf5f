// The main IDE's settings database (.zdb). Bytes that cannot be one are
// refused with ArchiveError or BadVersionError; what is read, written again,
// reads and writes back to the same bytes; and every memory page a watch
// referenced is given back once the watches are gone, also after a refusal
// half-way through.

#include "plover51/shell/settings_database.h"
#include "plover51/debug/record_version.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <utility>

namespace {

class CountedPages : public plover51::MemoryPages {
public:
    void AddRef(int space, std::uint16_t address) override { ++references_[{space, address}]; }
    void Release(int space, std::uint16_t address) override
    {
        if (--references_[{space, address}] < 0)
            std::abort();
    }
    bool allGivenBack() const
    {
        for (const auto &entry : references_)
            if (entry.second != 0)
                return false;
        return true;
    }

private:
    std::map<std::pair<int, std::uint16_t>, int> references_;
};

std::vector<std::uint8_t> written(const plover51::SettingsDatabaseContent &content)
{
    return plover51::writeSettingsDatabase(content.breakpoints, content.watches, content.asmOptions.value_or(""),
                                           content.cOptions.value_or(""));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    CountedPages pages;
    try {
        const std::vector<std::uint8_t> once = written(plover51::readSettingsDatabase({data, size}, &pages));
        if (written(plover51::readSettingsDatabase(once, &pages)) != once)
            std::abort();
    } catch (const platform::ArchiveError &) {
    } catch (const plover51::BadVersionError &) {
    }
    if (!pages.allGivenBack())
        std::abort();
    return 0;
}
