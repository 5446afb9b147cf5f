#include "mendle.h"

#include "error_codes.h"
#include "run.h"

#include <mutex>
#include <new>

namespace {
// The files have fixed names in the one current directory: runs take turns.
std::mutex runLock;
}  // namespace

extern "C" MENDLE_API int mendle(char *source, char *language, char *includeDirectory, int keepComments)
{
    std::lock_guard<std::mutex> lock(runLock);
    try {
        return mendle_core::preprocess(source, language, includeDirectory, keepComments);
    } catch (const std::bad_alloc &) {
        return toolchain::ERR_MEMORY;
    } catch (...) {
        return toolchain::ERR_FATAL_PARSER;
    }
}
