// The build's include scan on an in-memory source, read as a C source and as
// an assembly source of both tool chains; the source lies in the scratch
// folder, so a name may lead back to it (a cycle) or to nothing.

#include "plover51/project/include_scan.h"
#include "scratch_folder.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const char *bytes = reinterpret_cast<const char *>(data);
    for (const char *name : {"fuzz.c", "fuzz.asm"}) {
        const std::string source = fuzz::writeScratchFile(name, bytes, size);
        for (int toolChain : {0, 1})
            (void)plover51::ScanIncludes(source, {fuzz::scratchFolder(), fuzz::scratchFolder(), toolChain});
    }
    return 0;
}
