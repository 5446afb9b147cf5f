// The absolute assembler as a program (drive-tovan51) against as31 on the
// same generated 30 000-line program in each one's dialect, the two taken in
// turn; the hex images must be equal. Then its cost per line at 10 000 and
// at 300 000 lines, less the cost of an empty source.

#include "bench/aims.h"
#include "bench/toolchain/assembler_programs.h"

#include <benchmark/benchmark.h>

namespace {

using namespace suite::bench;

Command tovan51(const AssemblerWorkspace &w, const std::string &source)
{
    return {{DRIVE_TOVAN51, source}, w.folder(), ""};
}

void Tovan51VsAs31(benchmark::State &state)
{
    const AssemblerWorkspace w;
    w.write("prog.asm", "prog_as31.asm", tovan51Program(20000, tovan51::testing::Dialect::Tovan51));
    for (auto _ : state) {
        const Pairs pairs = alternate(processSample(tovan51(w, "prog.asm")), processSample(as31(w, "prog_as31.asm")));
        if (!w.sameHex("prog.hex", "prog_as31.hex")) {
            state.SkipWithError("the hex images of the two assemblers differ");
            return;
        }
        reportAim(state, {"absolute assembler (drive-tovan51), 30 000 lines", "as31", Bound::AtMost, 0.7}, pairs);
    }
}
BENCHMARK(Tovan51VsAs31)->Iterations(1)->Unit(benchmark::kMillisecond);

void Tovan51PerLine(benchmark::State &state)
{
    const AssemblerWorkspace w;
    w.writeText("empty.asm", "\tend\n");
    w.write("small.asm", "", tovan51Program(6667, tovan51::testing::Dialect::Tovan51));
    w.write("large.asm", "", tovan51Program(200000, tovan51::testing::Dialect::Tovan51));
    for (auto _ : state) {
        const LineCosts costs =
            lineCosts(processSample(tovan51(w, "empty.asm")), processSample(tovan51(w, "small.asm")),
                      w.lines("small.asm"), processSample(tovan51(w, "large.asm")), w.lines("large.asm"));
        reportLinearity(state, "absolute assembler (drive-tovan51)", costs);
    }
}
BENCHMARK(Tovan51PerLine)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
