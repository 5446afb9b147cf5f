// The Intel-hex loader on any text: a refused text leaves nothing loaded,
// an accepted one fills exactly the 64 KB image.

#include "core51/intel_hex.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const core51::HexImage image = core51::parseIntelHex({reinterpret_cast<const char *>(data), size});
    if (image.error == core51::HexError::None ? image.bytes.size() != 0x10000 : !image.bytes.empty())
        std::abort();
    core51::hexErrorText(image.error);
    return 0;
}
