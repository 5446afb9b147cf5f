#pragma once
// Runs a program with an argument list (no shell) and collects what it
// prints on both streams.

#include <string>
#include <vector>

namespace trellis::testing {

struct ProgramResult {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};

ProgramResult runProgram(const std::vector<std::string> &args, const std::string &workingDirectory = "");

// The hex file as srec_cat sees it: its bytes from address 0 (holes read as
// 0) and whatever srec_cat said about the file.
struct HexImage {
    std::vector<unsigned char> bytes;
    std::string warnings;
    bool ok = false;
};
HexImage readHexWithSrecCat(const std::string &hexPath);

}  // namespace trellis::testing
