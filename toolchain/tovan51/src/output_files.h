#pragma once
// The three files a run writes, as text with '\n' line ends (written to
// disk as CR LF).

#include "line_record.h"

#include "toolchain/common/error_list.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tovan51 {

// A problem that stopped the run, reported after the line errors.
struct RunStop {
    std::uint32_t file = 0;
    std::uint32_t line = 0;
    std::string text;
};

struct AssembledProgram {
    std::span<const LineRecord> records;
    std::span<const std::uint8_t> data;      // the data pool of kind-128 records
    std::span<const std::string> filePaths;  // by LineRecord::file
};

// "<n> error(s) encountered", an empty line, then for each line with errors
// <path> TAB <line> TAB and the text of every set bit, one per line.
std::string formatErrorFile(const AssembledProgram &program, int errorCount, const RunStop *stop);

// The error file read back: one error per text, a text on a line of its own
// belonging to the file and line before it. Nothing when the text does not
// begin with the count line.
std::optional<toolchain::ErrorList> parseErrorFile(std::string_view text);

// For each instruction: a line #<path> whenever the file changes, then the
// address (4 hex digits), two blanks and the line number (6 digits).
std::string formatMapFile(const AssembledProgram &program);

// Intel-hex data records of up to 16 bytes, a new record wherever the
// addresses jump, then the end record; empty when there are no records.
std::string formatHexFile(const AssembledProgram &program);

}  // namespace tovan51
