#pragma once
// Cembra: the C compiler. It is not delivered with this suite; this layer
// stands in its place so that a build with a C module stops at a clear,
// clickable error instead of failing without a word.
//
// Threads: calls keep no state; any thread.

#include <string>

#ifdef CEMBRA_BUILDING
#define CEMBRA_API __attribute__((visibility("default")))
#else
#define CEMBRA_API
#endif

// Compiles the C source at path into <source>.src beside it, with the
// include folder (ending in its separator), the XDATA switch and the stack
// base. Returns the error count; the errors go to <source>.err as quoted
// error lines. Here: writes the one line "<path>" 1 C compiler not available
// and returns 1 (2 when even that file cannot be written).
CEMBRA_API int Compile020202(const std::string &path, const std::string &includeFolder, int useXdata, int stackBase);

// Whether a C compiler stands behind Compile020202: not here, so the IDE
// offers assembly where it would offer C.
CEMBRA_API bool CembraAvailable();
