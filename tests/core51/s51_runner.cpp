/*
 * Runs a batch of programs in a single s51 process and turns its output into one S51Run per
 * program. A command script makes s51 append memory dumps to binary files while its stop messages
 * go to a text file. Both are read back in script order, so the counts must match exactly before
 * anything is assigned.
 */
#include "s51_runner.h"
#include "tests/support/scratch_dir.h"
#include "tests/tools/s51/intel_hex_text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace core51::testing {

bool runS51(const std::vector<S51Program> &programs, std::vector<S51Run> &runs, std::string &error)
{
    const suite_test::ScratchDir scratch;
    const std::filesystem::path &dir = scratch.path();
    std::ostringstream cmds;
    for (std::size_t p = 0; p < programs.size(); ++p) {
        const std::string hex = "p" + std::to_string(p) + ".hex";
        scratch.write(hex, suite::s51::intelHexText(programs[p].code));
        // Clearing ROM before the load and RAM after the reset keeps one program's leftovers out
        // of the next.
        cmds << "fill rom 0 0xffff 0\nload \"" << hex << "\"\nreset\nfill iram 0 0xff 0\nfill xram 0 0xffff 0\n";
        if (programs[p].origin)
            cmds << "pc " << programs[p].origin << "\n";
        // Each step appends 256 + 128 = 384 bytes, the record size used for reading back.
        for (int s = 0; s < programs[p].steps; ++s)
            cmds << "step\ndump /b iram 0 0xff >>state.bin\ndump /b sfr 0x80 0xff >>state.bin\n";
        // Probed once, after the program's last step and before the next program's fill wipes
        // external RAM.
        for (std::uint16_t a : programs[p].xramProbes)
            cmds << "dump /b xram " << a << " " << a << " >>xram.bin\n";
    }
    cmds << "quit\n";
    scratch.write("cmds.txt", cmds.str());
    const std::string command =
        "cd '" + dir.string() + "' && '" SUITE_TOOL_S51 "' -t 8052 -q -C cmds.txt </dev/null >out.txt 2>&1";
    const int status = std::system(command.c_str());
    const std::string out = suite_test::fileBytes(dir / "out.txt").value_or("");
    const std::string state = suite_test::fileBytes(dir / "state.bin").value_or("");
    // Without probes this file is never created; the empty string then matches the expected count
    // of 0.
    const std::string xram = suite_test::fileBytes(dir / "xram.bin").value_or("");
    if (status != 0) {
        error = "s51 failed: " + out.substr(0, 500);
        return false;
    }

    // "Stop at 0x000103: (109) stepped 24 ticks": the PC and 12 clocks a cycle.
    std::vector<std::pair<int, int>> stops;
    for (std::size_t at = 0; (at = out.find("Stop at 0x", at)) != std::string::npos;) {
        // Skips the ten characters of "Stop at 0x", so the hex number starts the line and stoi
        // ends at the colon. The sample above yields PC 103H and 24 / 12 = 2 cycles.
        at += 10;
        const std::size_t eol = out.find('\n', at);
        const std::string line = out.substr(at, eol == std::string::npos ? std::string::npos : eol - at);
        const std::size_t stepped = line.find(" stepped ");
        if (stepped == std::string::npos)
            continue;
        stops.emplace_back(std::stoi(line, nullptr, 16), std::stoi(line.substr(stepped + 9)) / 12);
    }

    std::size_t total = 0, probes = 0;
    for (const S51Program &p : programs) {
        total += p.steps;
        probes += p.xramProbes.size();
    }
    // The copies below index by these totals without further checks. On failure runs is left
    // untouched.
    if (stops.size() != total || state.size() != total * 384 || xram.size() != probes) {
        error = "s51 output not understood: " + std::to_string(stops.size()) + " steps of " + std::to_string(total) +
            ", " + std::to_string(state.size()) + " state bytes\n" + out.substr(0, 2000);
        return false;
    }
    runs.assign(programs.size(), {});
    // Both indexes run on across programs: after a program of 3 steps, the next one's first record
    // starts at byte 3 * 384 = 1152.
    std::size_t step = 0, probe = 0;
    for (std::size_t p = 0; p < programs.size(); ++p) {
        for (int s = 0; s < programs[p].steps; ++s, ++step) {
            S51Step st;
            st.pc = stops[step].first;
            st.cycles = stops[step].second;
            std::copy_n(state.data() + step * 384, 256, st.iram.begin());
            std::copy_n(state.data() + step * 384 + 256, 128, st.sfr.begin());
            runs[p].steps.push_back(st);
        }
        for (std::size_t k = 0; k < programs[p].xramProbes.size(); ++k)
            runs[p].xram.push_back(static_cast<std::uint8_t>(xram[probe++]));
    }
    return true;
}

}  // namespace core51::testing
