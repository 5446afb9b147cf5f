// The relocatable assembler's passes on an in-memory expanded source, then
// the object module it would write.

#include "assembly.h"
#include "code_runs.h"
#include "object_writer.h"
#include "passes.h"

#include <cstdint>
#include <new>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    tovan51v2::Assembly assembly;
    tovan51v2::TextInput input({reinterpret_cast<const char *>(data), size});
    try {
        const tovan51v2::PassOutcome outcome = tovan51v2::RunPasses(assembly, input, [](const std::string &) {});
        if (outcome.fatal)
            return 0;
        const bool relocatable = !tovan51v2::IsAbsolute(assembly.lines) || !assembly.publics.empty();
        int errors = outcome.errorCount;
        if (errors == 0 && !relocatable)
            errors = tovan51v2::MarkOverlappingCode(assembly.lines);
        if (errors != 0)
            return 0;
        assembly.segments.SetSizesFromCounters();
        if (relocatable)
            tovan51v2::BuildObjectModule(assembly, "fuzz", nullptr);
        else
            tovan51v2::BuildAbsoluteObject(assembly.lines, "fuzz", nullptr);
    } catch (const std::bad_alloc &) {
        // The export reports it as "out of memory".
    }
    return 0;
}
