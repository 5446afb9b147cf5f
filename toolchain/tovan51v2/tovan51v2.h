#pragma once
// Tovan51v2: the relocatable assembler of the toolchain.
//
// Each source is run through the preprocessor (mendle) into <source>.xsf
// and <source>.lif beside it, assembled in one or two passes, and written
// as an object module <source>.obj, or, for a wholly absolute program, as
// an absolute module and an Intel-hex file <source>.hex. An assembly with
// errors writes <source>.err instead; the file flags add the listing
// <source>.lst and its symbol report.
//
// The files an assembly leaves beside its source, each <source> with its
// extension changed: .obj, .hex (absolute programs), .err, .lst, and the
// preprocessor's copies .xsf and .lif (deleted when keep is 0). The copies
// take the place of the preprocessor's fixed names, so whatever cleans up
// after a build must delete these per-source files too.
//
// Settings persist between calls until set again. One run at a time, on
// the caller's thread; the preprocessor's files are written in the current
// directory.
//
// Threads: the settings and the runs come from one thread at a time (the
// build's), and not while a link runs (both use the hex writer's lists).
// Tovan51SetNotifyOutputMsg, Tovan51GetOutputMsg, Tovan51GetMsg and
// Tovan51FlushGlobalData may come from any thread, also while a run goes
// on: the window's thread drains the queue and the status text during a
// build. No exception leaves a call; a run that meets one fails with its
// reason in the status text.

#include "platform/messages.h"
#include "toolchain/common/error_list.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifdef TOVAN51V2_BUILDING
#define TOVAN51V2_API __attribute__((visibility("default")))
#else
#define TOVAN51V2_API
#endif

// Registers the window and message told when progress lines are queued; a
// null window or message 0 turns queueing off. Returns 0.
TOVAN51V2_API int Tovan51SetNotifyOutputMsg(platform::WindowHandle window, unsigned message);

// Nonzero: object modules carry scope and line-number records.
TOVAN51V2_API void Tovan51GenerateDebugInfo(int generate);

// Bit 0: write the listing <source>.lst; bit 1: append the symbol report to it.
TOVAN51V2_API void Tovan51GenerateFiles(unsigned flags);

// Flushes the queue and the status text, then runs
// Tovan51PreprocessAndAssemble on each source in order. Returns the sum of
// their results, a negative preprocessor code counting as one error.
TOVAN51V2_API int Tovan51PreprocessAndAssembleAll(const std::vector<std::string> &sources, std::string includeDirectory,
                                                  int keep);

// Preprocesses and assembles one source. includeDirectory ends with its
// separator; keep 0 deletes <source>.xsf and <source>.lif afterwards.
// Returns the error count (the preprocessor's result when it failed, which
// may be a negative code), or 1 when the run could not be made.
TOVAN51V2_API int Tovan51PreprocessAndAssemble(std::string source, std::string includeDirectory, int keep);

// Assembles an already expanded source (<source>.xsf, with <source>.lif for
// the source positions). Returns the error count, or 1 when the run could
// not be made.
TOVAN51V2_API int Tovan51Assemble(std::string source);

// Takes the oldest queued line (or its next piece) into the buffer: 1 when
// something was copied, 0 when the queue is empty. A line longer than
// size - 1 characters is cut there and more is set to 1.
TOVAN51V2_API int Tovan51GetOutputMsg(char *buffer, unsigned size, int &more);

// Copies the status text of the last step and empties it. Returns 0.
TOVAN51V2_API int Tovan51GetMsg(std::string &text);

// Discards the queued lines and the status text.
TOVAN51V2_API void Tovan51FlushGlobalData(void);

// Reads back the text of a <source>.err: the count of its first line and
// each error with the source file and line it points at. Nothing when the
// text is not such an error file. Pure; any thread.
TOVAN51V2_API std::optional<toolchain::ErrorList> Tovan51ParseErrorFile(std::string_view text);
