// The stand-alone IDE's assembler on a source file made of the input, run
// in its idle slices into a simulator session, with every output file on.

#include "petrel/asm/assembler.h"
#include "petrel/sim/simulator.h"
#include "scratch_folder.h"

#include <cstdint>

namespace {

class Discard : public petrel::AssemblerOutput {
public:
    void Clear() override {}
    void AddLine(std::string_view) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string path = fuzz::writeScratchFile("FUZZ.ASM", reinterpret_cast<const char *>(data), size);
    petrel::CSimulator session;
    Discard output;
    petrel::CAssembler assembler(session, output);
    assembler.SetClock([] { return std::tm{}; });
    assembler.Start(path, {true, true, true});
    while (assembler.Step())
        ;
    assembler.Finish();
    return 0;
}
