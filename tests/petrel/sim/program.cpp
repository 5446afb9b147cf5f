/*
 * Loads hand-assembled programs into a simulator session, finds their lines by text and runs the
 * session for a bounded number of slices. assemble clears the bitmap but leaves the breakpoint
 * records, which tests of repeated assemblies rely on.
 */
#include "program.h"

#include <stdexcept>

namespace petrel::testing {

void assemble(CSimulator &sim, const std::vector<SourceFile> &files)
{
    sim.ClearSourceFiles();
    sim.ClearCode();
    sim.ClearBreakpointBitmap();
    sim.ResetCpu();
    // The address carries over from file to file; only an ORG line changes it.
    int address = 0;
    for (const SourceFile &source : files) {
        const int file = sim.AddSourceFile(source.path);
        for (std::size_t line = 0; line < source.lines.size(); ++line) {
            const SourceLine &l = source.lines[line];
            if (l.org >= 0)
                address = l.org;
            for (std::uint8_t b : l.bytes) {
                if (!sim.StoreCode(address++, b, static_cast<int>(line), file))
                    throw std::runtime_error("code past FFFFH in " + l.text);
            }
        }
    }
}

int lineOf(const SourceFile &file, const std::string &start)
{
    for (std::size_t line = 0; line < file.lines.size(); ++line) {
        if (file.lines[line].text.starts_with(start))
            return static_cast<int>(line);
    }
    // Throwing makes a mistyped label fail the test at once.
    throw std::runtime_error("no line " + start);
}

int runSlices(CSimulator &sim, int limit)
{
    int slices = 0;
    while (sim.IsRunning() && slices < limit) {
        sim.RunSlice();
        ++slices;
    }
    return slices;
}

}  // namespace petrel::testing
