#pragma once
// The object module of an assembly without errors: the relocatable module
// for a program with relocatable lines or public symbols, the absolute one
// otherwise; with the debug flag, both carry scope and line-number records
// taken from the line-information file.

#include "assembly.h"
#include "line_info.h"

#include "toolchain/omf51/omf51.h"

#include <optional>
#include <string>

namespace tovan51v2 {

// The symbol info byte of a public (or, without its external flag, an
// external) symbol of that value type.
std::uint8_t SymbolInfo(int type);

// The records of a module named name, or nothing when a record cannot hold
// its fields (a name of more than 255 characters). lineInfo, when given,
// adds the debug records.
std::optional<omf51::Bytes> BuildObjectModule(const Assembly &assembly, const std::string &name, LineInfo *lineInfo);
std::optional<omf51::Bytes> BuildAbsoluteObject(const LineList &lines, const std::string &name, LineInfo *lineInfo);

// Appends one scope-begin, debug-items and scope-end group per source file
// of the line information; false when a record cannot be built.
bool WriteDebugRecords(const LineList &lines, omf51::Bytes &out, LineInfo &lineInfo);

// NameTooLong: the module name (the path) has more than 255 characters;
// SourceNameTooLong: so has a source file name of the debug records.
enum class ObjectWrite { Written, NameTooLong, SourceNameTooLong, NotCreated };

// Writes <path>.obj (path with its extension swapped) for the module named
// path; with debug, the line information comes from <path>.lif (a missing
// one gives a module without debug records). NotCreated: the file could not
// be written whole, as failure reports (platform/output_file.h).
ObjectWrite WriteObjectModule(const Assembly &assembly, const std::string &path, bool debug, std::string &failure);
ObjectWrite WriteAbsoluteObject(const LineList &lines, const std::string &path, bool debug, std::string &failure);

}  // namespace tovan51v2
