#pragma once
// The reference simulator s51 on a program, as a whole process: the
// processor time of one run from address 0 to a breakpoint, less that of a
// second s51 that loads the program and quits (its start-up and the
// loading). For benchmarks only (needs SUITE_TOOL_S51; link isa51).

#include "bench/aims.h"
#include "tests/support/scratch_dir.h"
#include "tests/tools/s51/intel_hex_text.h"

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace suite::bench {

class S51Program {
public:
    S51Program(const std::vector<std::uint8_t> &code, int breakAddress) : breakAddress_(breakAddress)
    {
        scratch_.write("program.hex", suite::s51::intelHexText(code));
        std::ostringstream load;
        load << "load \"program.hex\"\nbreak 0x" << std::hex << breakAddress << "\n";
        scratch_.write("run.txt", load.str() + "run\nquit\n");
        scratch_.write("load.txt", load.str() + "quit\n");
    }

    // The program as an Intel-hex file, for our own simulators too.
    std::string hexFile() const { return scratch_.file("program.hex"); }

    // Seconds of one run, without start-up; negative when s51 failed or did
    // not stop at the breakpoint.
    double runSeconds() const
    {
        const ProcessTime run = s51("run.txt");
        const ProcessTime load = s51("load.txt");
        if (run.exitCode != 0 || load.exitCode != 0)
            return -1;
        const std::string out = suite_test::fileBytes(scratch_.path() / "out.txt").value_or("");
        char stop[32];
        std::snprintf(stop, sizeof stop, "Stop at 0x%06x:", breakAddress_);
        if (out.find(stop) == std::string::npos)
            return -1;
        return run.cpu - load.cpu;
    }

private:
    ProcessTime s51(const char *commands) const
    {
        return timeProcess({{SUITE_TOOL_S51, "-t", "8052", "-q", "-C", commands},
                            scratch_.path().string(),
                            commands == std::string("run.txt") ? scratch_.file("out.txt") : ""});
    }

    suite_test::ScratchDir scratch_;
    int breakAddress_;
};

}  // namespace suite::bench
