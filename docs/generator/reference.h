#pragma once
// The reference pages made from the tables the tools use: one page per
// mnemonic from the instruction table, the opcode list, and the predefined
// SFR and bit names of each processor table. Each is Markdown, converted
// like the written pages. Keyword entries carry anchors "kw-<name>".

#include <string>
#include <vector>

namespace helpgen {

struct GeneratedPage {
    std::string file;  // "isa-mov.md"
    std::string markdown;
};

std::vector<GeneratedPage> referencePages();

// The page of a mnemonic: "isa-mov.md".
std::string instructionPageFile(std::string_view mnemonic);

}  // namespace helpgen
