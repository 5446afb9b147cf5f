// RADIX.DAT: any bytes load into codes the views know, and the block saved
// loads back unchanged.

#include "petrel/shell/radix_block.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    petrel::RadixBlock block;
    block.Load({reinterpret_cast<const char *>(data), size});
    const std::string saved = block.Save();
    for (std::size_t i = 0; i < saved.size(); ++i)
        if (std::uint8_t(saved[i]) > petrel::RadixBinary)
            std::abort();
    petrel::RadixBlock again;
    again.Load(saved);
    if (again.Save() != saved)
        std::abort();
    return 0;
}
