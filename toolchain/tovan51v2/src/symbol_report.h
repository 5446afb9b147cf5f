#pragma once
// The symbol report appended to the listing: the module's symbols, its
// externals and its publics, each table in its enumeration order.

#include "assembly.h"

#include <string>

namespace tovan51v2 {

// The words of a value type: one per kind flag of its low byte, and "bit"
// once more for the bit-selector flag.
std::string TypeWords(int type);

std::string SymbolReportText(const Assembly &assembly);

// Appends the report to <source>.lst (lines end CR LF); nothing without a
// listing. The report of a listing that cannot be written whole
// (platform/output_file.h), or empty.
std::string AppendSymbolReport(const Assembly &assembly, const std::string &source);

}  // namespace tovan51v2
