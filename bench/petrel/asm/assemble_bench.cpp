// The stand-alone IDE's assembler as a program (drive-petrel-asm: both
// passes, the listing, hex, symbol and link files) against as31 on the same
// generated 30 000-line program in each one's dialect, the two taken in
// turn; the hex images must be equal. Then its cost per line at 10 000 and
// at 300 000 lines, less the cost of an empty source.

#include "bench/aims.h"
#include "bench/toolchain/assembler_programs.h"

#include <benchmark/benchmark.h>

namespace {

using namespace suite::bench;
using tovan51::testing::Dialect;

Command petrel(const AssemblerWorkspace &w, const std::string &source)
{
    return {{DRIVE_PETREL_ASM, source}, w.folder(), ""};
}

void PetrelAsmVsAs31(benchmark::State &state)
{
    const AssemblerWorkspace w;
    w.write("prog.a51", "prog_as31.asm", tovan51Program(20000, Dialect::Petrel));
    for (auto _ : state) {
        const Pairs pairs = alternate(processSample(petrel(w, "prog.a51")), processSample(as31(w, "prog_as31.asm")));
        if (!w.sameHex("prog.HEX", "prog_as31.hex")) {
            state.SkipWithError("the hex images of the two assemblers differ");
            return;
        }
        reportAim(state, {"stand-alone assembler (drive-petrel-asm), 30 000 lines", "as31", Bound::AtMost, 0.7}, pairs);
    }
}
BENCHMARK(PetrelAsmVsAs31)->Iterations(1)->Unit(benchmark::kMillisecond);

// Past 64 KB the blocks of the long program overlap: each block's ORG is
// reported (one error a block) and the assembly goes on, writing every file.
std::function<double()> petrelSample(const AssemblerWorkspace &w, const std::string &source)
{
    return [command = petrel(w, source)] {
        const ProcessTime t = timeProcess(command);
        return t.exitCode == 0 || t.exitCode == 1 ? t.cpu : -1.0;
    };
}

void PetrelAsmPerLine(benchmark::State &state)
{
    const AssemblerWorkspace w;
    w.writeText("empty.a51", "\tend\n");
    w.write("small.a51", "", tovan51Program(6667, Dialect::Petrel));
    w.write("large.a51", "", tovan51Program(200000, Dialect::Petrel));
    for (auto _ : state) {
        const LineCosts costs = lineCosts(petrelSample(w, "empty.a51"), processSample(petrel(w, "small.a51")),
                                          w.lines("small.a51"), petrelSample(w, "large.a51"), w.lines("large.a51"));
        reportLinearity(state, "stand-alone assembler (drive-petrel-asm)", costs);
    }
}
BENCHMARK(PetrelAsmPerLine)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
