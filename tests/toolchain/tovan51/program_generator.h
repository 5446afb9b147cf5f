#pragma once
// Random 8051 programs written twice: in an assembler's dialect and in
// as31's (.org, .byte, .word, .equ), line for line, so that the two
// assemblers can be compared on the same program. The dialects: the
// absolute assembler's, and the stand-alone IDE's (single-quoted strings,
// words low byte first, its own bit names, no MOV A,ACC).

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace tovan51::testing {

enum class Dialect { Tovan51, Petrel };

struct GeneratorOptions {
    Dialect dialect = Dialect::Tovan51;
    int statements = 60;       // instructions and data lines
    int commentEvery = 0;      // a comment line after every n statements (0: none)
    bool gaps = true;          // an org at the start and forward orgs between statements
    int rejectedBranches = 0;  // branches aimed out of their range
    std::string prefix;        // before every name, so that programs can be joined
};

struct GeneratedProgram {
    std::string ours;
    std::string as31;
    std::set<int> rejectedLines;  // lines of the out-of-range branches
    std::vector<int> formsUsed;   // indexes into instructionForms()
};

GeneratedProgram generateProgram(std::uint32_t seed, const GeneratorOptions &options);

// Every instruction form the generator writes, as "mnemonic operands" with
// the operand kinds in braces ("mov {dir},{imm}").
const std::vector<std::string> &instructionForms();

}  // namespace tovan51::testing
