#pragma once
// Test programs loaded into the session as the assembler loads them: each
// source line's bytes stored with the line's number (0-based) and its
// file's index. The bytes are hand-assembled; the text is there to read.

#include "petrel/sim/simulator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace petrel::testing {

struct SourceLine {
    std::string text;
    std::vector<std::uint8_t> bytes;
    int org = -1;  // 0 or more: the line is an ORG to this address
};

struct SourceFile {
    std::string path;
    std::vector<SourceLine> lines;
};

// An assembly: the source list, code cells, bitmap and CPU are cleared; the
// files are added in order and their lines placed one after the other.
void assemble(CSimulator &sim, const std::vector<SourceFile> &files);
inline void assemble(CSimulator &sim, const SourceFile &file) { assemble(sim, std::vector<SourceFile>{file}); }

// The number of the first line whose text begins with the given text.
int lineOf(const SourceFile &file, const std::string &start);

// A fresh session (too large for the stack) per test.
class SessionTest : public ::testing::Test {
protected:
    std::unique_ptr<CSimulator> owned = std::make_unique<CSimulator>();
    CSimulator &sim = *owned;
};

// Idle slices until the run ends or the limit is reached; the slices run.
int runSlices(CSimulator &sim, int limit);

}  // namespace petrel::testing
