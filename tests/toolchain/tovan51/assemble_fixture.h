#pragma once
// Runs the assembler's export on sources written to a scratch folder and
// collects everything it produced.

#include "tests/support/scratch_dir.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tovan51::testing {

using suite_test::ScratchDir;

std::string readText(const std::string &path);

struct Assembly {
    int result = 0;
    std::string messages;  // every callback text, in order
    std::string hex;       // the files as written (CR LF line ends)
    std::string err;
    std::string map;
    std::map<std::uint16_t, std::uint8_t> image;  // the hex file's bytes by address
    bool hexValid = true;                         // every record well formed
};

// Calls the export with path (as given) and reads <base>.hex/.err/.map.
Assembly assemblePath(const std::string &path, int processorCode = 0);

// Writes source as prog.asm in dir and assembles it.
Assembly assemble(const ScratchDir &dir, const std::string &source, int processorCode = 0);

// The same in a folder of its own.
Assembly assemble(const std::string &source, int processorCode = 0);

// The bytes of the image from address on (count of them; missing ones 0).
std::vector<std::uint8_t> bytesAt(const Assembly &run, std::uint16_t address, std::size_t count);

// The error file's lines after its two header lines, with CR LF cut.
std::vector<std::string> errorLines(const Assembly &run);

// Parses Intel-hex text into an image; false on a malformed record.
bool parseHex(const std::string &text, std::map<std::uint16_t, std::uint8_t> &image);

}  // namespace tovan51::testing
