#pragma once
// The absolute assembler of the older tool chain: one call assembles one
// 8051 source (with the files it includes) into <base>.hex, <base>.err and
// <base>.map beside the source.
//
// Threads: a call keeps all its state to itself, so calls may run on any
// thread, several at once; the callback runs on the calling thread. No
// exception leaves a call.

#include "toolchain/common/error_list.h"

#include <optional>
#include <string_view>

#ifdef TOVAN51_BUILDING
#define TOVAN51_API __attribute__((visibility("default")))
#else
#define TOVAN51_API
#endif

// The chip code the IDE passes to the assembler, derived from the
// "Processor" option. It picks the predefined SFR, bit and vector names:
// Processor515 the 80C515/80C535 table, Processor537 the 80C517/80C537
// table, every other code the 8052 table.
enum ProcessorCode : int {
    ProcessorOther = 0,
    Processor52 = 1,
    Processor515 = 2,
    Processor537 = 3,
    Processor320 = 4,
};

// The code for a "Processor" option value: 32 or 52 give Processor52, 320
// Processor320, 515 or 535 Processor515, 537 Processor537, anything else
// ProcessorOther.
constexpr ProcessorCode processorCodeFor(int processorOption)
{
    switch (processorOption) {
    case 32:
    case 52: return Processor52;
    case 320: return Processor320;
    case 515:
    case 535: return Processor515;
    case 537: return Processor537;
    default: return ProcessorOther;
    }
}

extern "C" {

// Assembles the source at path. A path without a dot in its last component
// names <path>.asm. Every progress and error text goes to callback (which
// may be null). Result: the number of errors (0 = success), or -2 when the
// source or an output file cannot be opened. Each output is written whole
// or not at all: one that cannot be written counts as an error, is said to
// the callback ("cannot write "PATH": REASON"), and is listed in the error
// file at line 0 of the source; no older file of its name is left
// (platform/output_file.h).
TOVAN51_API int Tovan51v1Assemble(int processorCode, const char *path, int (*callback)(const char *));
}

// Reads back the text of a <base>.err: the count of its first line and
// each error with the source file and line it points at (a line with two
// errors gives two). Nothing when the text is not such an error file. The
// map file is read by toolchain/common/line_map.h. Pure; any thread.
TOVAN51_API std::optional<toolchain::ErrorList> Tovan51v1ParseErrorFile(std::string_view text);
