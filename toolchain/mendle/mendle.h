#pragma once
// Mendle: the macro preprocessor of the toolchain.
//
// mendle() preprocesses one C or assembly source: it follows its #include
// files, resolves the #ifdef-style conditionals, expands macros and writes
// three files in the current directory: the expanded source, the
// line-information file and the error file (names below). Lines end in
// CR LF. The result is 0, a positive count of error lines, or a negative
// code of toolchain/common error_codes.h. Runs never overlap: a second
// caller waits until the first run has ended.

#ifdef MENDLE_BUILDING
#define MENDLE_API __attribute__((visibility("default")))
#else
#define MENDLE_API
#endif

// source: the file to preprocess. language: "C" or "ASM". includeDirectory:
// null or a folder ending with its separator, put in front of the name of
// an #include <name>. keepComments: nonzero keeps comments in the output.
extern "C" MENDLE_API int mendle(char *source, char *language, char *includeDirectory, int keepComments);

namespace mendle_files {
// The fixed names of a run's files; readers use the same constants.
inline constexpr char kExpandedSource[] = "mendle.xsf";
inline constexpr char kLineInfo[] = "mendle.lif";
inline constexpr char kErrors[] = "mendle.ef";
}  // namespace mendle_files
