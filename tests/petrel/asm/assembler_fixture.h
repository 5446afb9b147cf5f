#pragma once
// Runs the stand-alone IDE's assembler on sources written to a scratch
// folder, on a real simulator session, and gathers what it produced: the
// output list, the code cells and the files beside the source.

#include "petrel/asm/assembler.h"
#include "petrel/sim/simulator.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace petrel::testing {

// The scratch folder, with what the assembler's tests look at.
class ScratchFolder : public suite_test::ScratchDir {
public:
    // Tests take away the folder's write permission: it is given back so
    // the folder can go.
    ~ScratchFolder();
    // The file's bytes; empty when it does not exist.
    std::string read(const std::string &name) const;
    bool exists(const std::string &name) const { return std::filesystem::exists(path() / name); }
    std::vector<std::string> names() const;  // every entry, sorted
};

class RecordingOutput final : public AssemblerOutput {
public:
    void Clear() override { lines.clear(); }
    void AddLine(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

// The clock the listing tests fix: 03/05/24 14:07:09.
std::tm fixedTime();

struct Outputs {
    std::vector<std::string> lines;  // the output list
    std::string lst, hex, sym, lnk;
    std::vector<std::uint8_t> code;  // the code cells' bytes, 0 to FFFFH
    std::vector<std::int32_t> cellLines, cellFiles;
    friend bool operator==(const Outputs &, const Outputs &) = default;
};

class AssemblerTest : public ::testing::Test {
protected:
    AssemblerTest();

    // Writes prog.a51 and assembles it in steps of `limit` lines.
    void assemble(const std::string &source, int limit = CAssembler::kLinesPerStep);
    // Assembles a file of the folder; the number of steps it took.
    int run(const std::string &name, int limit = CAssembler::kLinesPerStep);

    // The output list's messages with the folder cut from the paths:
    // "Error: prog.a51 (3):  Invalid register".
    std::vector<std::string> messages() const;
    std::vector<std::uint8_t> code(int address, int count) const;
    Outputs outputs(const std::string &base = "prog") const;

    ScratchFolder dir;
    std::unique_ptr<CSimulator> session = std::make_unique<CSimulator>();
    RecordingOutput output;
    CAssembler assembler{*session, output};
    OutputSwitches switches{true, true, true};
};

}  // namespace petrel::testing
