/*
 * Puts the exported preprocessor calls in front of mendle_core, giving each a fallback result for
 * failures. One lock covers both a run and the reading of its write failures.
 */
#include "toolchain/mendle/mendle.h"

#include "output_files.h"
#include "run.h"
#include "toolchain/common/error_codes.h"

#include "platform/export_guard.h"

#include <mutex>

namespace {
// The files have fixed names in the one current directory: runs take turns.
std::mutex runLock;
}  // namespace

extern "C" MENDLE_API int mendle(char *source, char *language, char *includeDirectory, int keepComments)
{
    return platform::guardExport(
        toolchain::ERR_FATAL_PARSER,
        [&] {
            // Taken inside the guarded call and released on every way out, an exception included.
            std::lock_guard<std::mutex> lock(runLock);
            return mendle_core::preprocess(source, language, includeDirectory, keepComments);
        },
        [](const platform::ExportFailure &failure) {
            return failure.outOfMemory ? toolchain::ERR_MEMORY : toolchain::ERR_FATAL_PARSER;
        });
}

std::string mendleOutputFailures()
{
    return platform::guardExport(std::string(), [] {
        // The same lock as a run, so the list is not read while a run is changing it.
        std::lock_guard<std::mutex> lock(runLock);
        std::string text;
        for (const std::string &failure : mendle_core::lastOutputFailures())
            text += (text.empty() ? "" : "\n") + failure;
        return text;
    });
}

std::optional<toolchain::ErrorList> mendleParseErrorFile(std::string_view text)
{
    // Needs no lock, as it works on the caller's text.
    return platform::guardExport(std::nullopt, [&] { return mendle_core::parseErrorFile(text); });
}
