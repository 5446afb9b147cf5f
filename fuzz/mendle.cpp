// The preprocessor on an in-memory assembly source, run as the assembler
// runs it (comments kept), read a few bytes at a time; its three files go
// to the scratch folder. The
// run may expand only its per-byte share of nodes, not the fixed room on top
// that a real run has: an input that reaches the bound then ends in a
// fraction of a second here too, and fuzzing goes on exploring.

#include "run.h"
#include "scratch_folder.h"
#include "source_text.h"

#include <cstdint>
#include <new>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const fuzz::InScratchFolder inScratch;
    mendle_core::SourceText text = mendle_core::SourceText::fromBytes({reinterpret_cast<const char *>(data), size});
    mendle_core::OutputFiles out;
    if (out.open("fuzz.asm")) {
        mendle_core::Run run("ASM", "", true, out);
        run.expansionRoom = 0;
        // Inputs are short: a small window has them read in many pieces.
        run.window = 61;
        try {
            run.processFile("fuzz.asm", text);
        } catch (const std::bad_alloc &) {
            // Reported as the memory error, as the run behind the export does.
        }
    }
    out.close();
    return 0;
}
