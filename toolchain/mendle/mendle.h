#pragma once
// Mendle: the macro preprocessor of the toolchain.
//
// mendle() preprocesses one C or assembly source: it follows its #include
// files, resolves the #ifdef-style conditionals, expands macros and writes
// three files in the current directory: the expanded source, the
// line-information file and the error file (their fixed names are in
// toolchain/common/file_kinds.h). Lines end in
// CR LF. The result is 0, a positive count of error lines, or a negative
// code of toolchain/common error_codes.h. Runs never overlap: a second
// caller waits until the first run has ended.

#include "toolchain/common/error_list.h"

#include <optional>
#include <string>
#include <string_view>

#ifdef MENDLE_BUILDING
#define MENDLE_API __attribute__((visibility("default")))
#else
#define MENDLE_API
#endif

// source: the file to preprocess. language: "C" or "ASM". includeDirectory:
// null or a folder ending with its separator, put in front of the name of
// an #include <name>. keepComments: nonzero keeps comments in the output.
extern "C" MENDLE_API int mendle(char *source, char *language, char *includeDirectory, int keepComments);

// What the last run could not write, when it gave -2016: one line per file
// naming it and the reason ("cannot write "mendle.xsf": No space left on
// device; the older file was removed"). A run that cannot write one of its
// three files leaves none of them. Empty when the last run wrote all it had
// to.
MENDLE_API std::string mendleOutputFailures();

// Reads back the text of the error file: each error with the file and line
// it points at (its message holds the token, " ," and the text, as
// written), or the one error of a source that could not be read. Nothing
// when the text is neither. Pure; any thread.
MENDLE_API std::optional<toolchain::ErrorList> mendleParseErrorFile(std::string_view text);
