#pragma once
// The error file of an assembly with errors. It is first written against
// the expanded source, then rewritten so that every line names the source
// file and line that the line information gives for it:
//
//   1 error found
//
//   "prog.asm"                                             12    Syntax error

#include "line_info.h"
#include "line_record.h"

#include "toolchain/common/error_list.h"

#include <optional>
#include <string>
#include <vector>

namespace tovan51v2 {

// The first form: a header with the count, one line per record with
// errors naming the expanded source (argument), and the number of records.
std::string AsmErrorText(const LineList &lines, const std::string &argument, int errorCount);

// One line of the final form (with its line break); message keeps the
// three blanks that lead it.
std::string FinalErrorLine(const std::string &file, int line, const std::string &message);

// The final form of a first-form text: the header kept, the error lines
// renamed through the line information (the first file with line 0 when a
// line is not found there, the names unchanged without line information),
// every other line dropped.
std::string RemapAsmErrorText(const std::string &firstForm, LineInfo *lineInfo);

// Writes <argument>.err in its final form, the line information taken
// from <argument>.lif. runErrors are failures that belong to no line (a
// file that cannot be written, a source the scanner gave up on): they end
// the file as lines at line 0 of the first source file. Nothing when there
// are neither lines nor run errors. The report of a file that cannot be
// written whole (platform/output_file.h), or empty.
std::string WriteAsmErrorFile(const LineList &lines, const std::string &argument, int errorCount,
                              const std::vector<std::string> &runErrors = {});

// The final form read back; nothing when the text does not begin with the
// count line.
std::optional<toolchain::ErrorList> ParseAsmErrorFile(std::string_view text);

}  // namespace tovan51v2
