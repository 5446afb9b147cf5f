// The absolute assembler on a source file made of the input (it reads its
// source and includes through the include stack, and writes its files beside
// the source); the input's length picks the chip's table of names.

#include "toolchain/tovan51/tovan51.h"
#include "assembler.h"
#include "scratch_folder.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const ProcessorCode chips[] = {Processor52, Processor515, Processor537};
    const std::string path = fuzz::writeScratchFile("fuzz.asm", reinterpret_cast<const char *>(data), size);
    // Not through the export, which turns any exception into an error count:
    // here one must show.
    tovan51::Assembler(chips[size % 3], nullptr).run(path);
    return 0;
}
