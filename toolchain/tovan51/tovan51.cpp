/*
 * Puts the assembler run and the error file reader behind the export guard, which turns an
 * exception into a result: 1 for a run, nothing for a parse.
 */
#include "toolchain/tovan51/tovan51.h"

#include "src/assembler.h"
#include "src/output_files.h"

#include "platform/export_guard.h"

extern "C" int Tovan51v1Assemble(int processorCode, const char *path, int (*callback)(const char *))
{
    return platform::guardExport(
        1,
        [&] {
            // Local to the guarded call, so the failure handler cannot reach it and builds its own
            // Messenger.
            tovan51::Assembler assembler(processorCode, callback);
            return assembler.run(path != nullptr ? path : "");
        },
        [&](const platform::ExportFailure &) {
            // The run failed, so it has an error.
            tovan51::Messenger(callback).sendLiteral("\r\n******* Critical Error *******\r\nprogram terminates...\r\n");
            return 1;
        });
}

std::optional<toolchain::ErrorList> Tovan51v1ParseErrorFile(std::string_view text)
{
    return platform::guardExport(std::nullopt, [&] { return tovan51::parseErrorFile(text); });
}
