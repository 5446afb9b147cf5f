/*
 * Turns a result code into a fixed English text with a single switch. The texts are string
 * literals, so the pointer stays valid for the whole run and the caller must not free it.
 */
#include "toolchain/common/error_codes.h"

#include <cstdio>

namespace toolchain {

const char *ErrorCodeText(int code)
{
    switch (code) {
    case ERR_MEMORY: return "Memory Allocation Error.";
    case ERR_FILE_NOT_FOUND: return "File not found.";
    case ERR_PARAM_COUNT: return "Mismatch in Number of Parameters.";
    case ERR_DUPLICATE_PARAM: return "Multiple Definition of the same Parameter.";
    case ERR_CYCLIC_MACRO: return "Cyclic Macro Definition found.";
    case ERR_FATAL_PARSER: return "Fatal YACC/LEX Error.";
    case ERR_MACRO_REDEFINED: return "Macro Redefined";
    case ERR_INCLUDE_DEPTH: return "Maximum Include Depth reached.";
    case ERR_IF_DEPTH: return "Maximum IF Depth reached.";
    case ERR_FUNC_DEPTH: return "Maximum FUNC Depth reached.";
    // ERR_LINE_TOO_LONG (-2011) to ERR_CREATE_FILE (-2016) have no case of their own and end here
    // too.
    default: std::fprintf(stderr, "Code=%d\n", code); return "Undefined Error.";
    }
}

}  // namespace toolchain
