#pragma once
// Times the reference simulator s51 on a program: one run from address 0 to
// a breakpoint, in processor time (user and system) as the benchmarks
// measure their own side, so a loaded machine slows neither figure. s51's
// start-up and the loading of the program are measured by a second s51
// that loads the program and quits, and are not counted. For benchmarks
// only (needs SUITE_TOOL_S51).

#include "tests/support/scratch_dir.h"
#include "tests/tools/s51/intel_hex_text.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace suite::bench {

struct S51Timing {
    double seconds = 0;
    std::string error;  // empty when s51 ran
};

inline S51Timing timeS51Run(const std::vector<std::uint8_t> &code, int breakAddress)
{
    namespace fs = std::filesystem;
    const suite_test::ScratchDir scratch;
    const fs::path &dir = scratch.path();
    {
        scratch.write("program.hex", suite::s51::intelHexText(code));
        std::ostringstream load;
        load << "load \"program.hex\"\nbreak 0x" << std::hex << breakAddress << "\n";
        scratch.write("run.txt", load.str() + "run\nquit\n");
        scratch.write("load.txt", load.str() + "quit\n");
    }
    S51Timing timing;
    const auto childSeconds = [] {
        rusage usage{};
        ::getrusage(RUSAGE_CHILDREN, &usage);
        const auto seconds = [](const timeval &t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
        return seconds(usage.ru_utime) + seconds(usage.ru_stime);
    };
    const auto s51 = [&](const char *commands) {
        const std::string command =
            "cd '" + dir.string() + "' && '" SUITE_TOOL_S51 "' -t 8052 -q -C " + commands + " </dev/null >out.txt 2>&1";
        const double before = childSeconds();
        if (std::system(command.c_str()) != 0)
            timing.error = "s51 failed";
        return childSeconds() - before;
    };
    const double startUp = s51("load.txt");
    const double run = s51("run.txt");
    {
        const std::string out = suite_test::fileBytes(dir / "out.txt").value_or("");
        char stop[32];
        std::snprintf(stop, sizeof stop, "Stop at 0x%06x:", breakAddress);
        if (timing.error.empty() && out.find(stop) == std::string::npos)
            timing.error = "s51 did not stop at the breakpoint";
    }
    timing.seconds = run - startUp;
    return timing;
}

}  // namespace suite::bench
