// The main IDE's project file (.zpr). Bytes that cannot be one are refused
// with ProjectFileError alone; what is read writes, reads and writes back
// to the same bytes; and every memory page a watch referenced is given back
// once the watches are gone, also after a refusal half-way through.

#include "plover51/project/project_file.h"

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

std::vector<std::uint8_t> written(const plover51::ProjectFileContent &content, bool executable)
{
    std::vector<const plover51::ModuleRecord *> modules;
    for (const auto &module : content.modules)
        modules.push_back(&module);
    const plover51::ExecutableRecords records{content.breakpoints, content.watches, content.asmOptions,
                                              content.cOptions};
    return plover51::writeProjectFile(modules, executable ? &records : nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    CountedPages pages;
    for (const bool executable : {true, false}) {
        try {
            // Text read from the file always converts back: names with '\'
            // become paths with '/', which store as '\' again.
            const std::vector<std::uint8_t> once =
                written(plover51::readProjectFile({data, size}, executable, &pages), executable);
            if (written(plover51::readProjectFile(once, executable, &pages), executable) != once)
                std::abort();
        } catch (const plover51::ProjectFileError &) {
        }
    }
    if (!pages.allGivenBack())
        std::abort();
    return 0;
}
