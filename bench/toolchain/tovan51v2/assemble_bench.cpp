// The relocatable assembler with its preprocessor as a program
// (drive-tovan51v2, as the IDE's build runs it: the object module, the hex
// file and the expanded copies) against as31 on the same generated 30 000-
// line program in each one's dialect, the two taken in turn; the hex images
// must be equal. Then its cost per line at 10 000 and at 300 000 lines of
// relocatable code (64 KB hold no more), less the cost of an empty source.
#include "bench/aims.h"
#include "bench/toolchain/assembler_programs.h"
#include "tests/toolchain/tovan51v2/program_generator.h"

#include <benchmark/benchmark.h>

namespace {

using namespace suite::bench;

constexpr int kStatementsPerPage = 600;

enum class Form { Ours, As31, Relocatable };

// Each page of 2 KB holds one generated block, so that every ACALL and AJMP
// reaches; every statement is followed by a comment line. An absolute
// program fills 50 KB; a longer one is relocatable, a segment in a page for
// each block.
std::string program(int pages, Form form)
{
    std::string text;
    for (int page = 0; page < pages; ++page) {
        char origin[64];
        if (form == Form::Relocatable)
            std::snprintf(origin, sizeof origin, "PAGE%d SEGMENT CODE INPAGE\n\tRSEG PAGE%d\n", page, page);
        else
            std::snprintf(origin, sizeof origin, form == Form::As31 ? "\t.org 0%04Xh\n" : "CSEG AT 0%04Xh\n",
                          page * 0x800);
        text += origin;
        tovan51v2::test::ProgramGenerator generator(unsigned(page + 1), "P" + std::to_string(page) + "_");
        int n = 0;
        for (const std::string &line : generator.program(kStatementsPerPage))
            text += line + "\n; statement " + std::to_string(n++) + " of page " + std::to_string(page) + "\n";
    }
    return text + (form == Form::As31 ? "\t.end\n" : "END\n");
}

Command tovan51v2(const AssemblerWorkspace &w, const std::string &source)
{
    return {{DRIVE_TOVAN51V2, source}, w.folder(), ""};
}

void Tovan51v2VsAs31(benchmark::State &state)
{
    const AssemblerWorkspace w;
    w.writeText("prog.asm", program(25, Form::Ours));
    w.writeText("prog_as31.asm", program(25, Form::As31));
    for (auto _ : state) {
        const Pairs pairs = alternate(processSample(tovan51v2(w, "prog.asm")), processSample(as31(w, "prog_as31.asm")));
        if (!w.sameHex("prog.hex", "prog_as31.hex")) {
            state.SkipWithError("the hex images of the two assemblers differ");
            return;
        }
        reportAim(
            state,
            {"relocatable assembler with preprocessor (drive-tovan51v2), 30 000 lines", "as31", Bound::AtMost, 0.7},
            pairs);
    }
}
BENCHMARK(Tovan51v2VsAs31)->Iterations(1)->Unit(benchmark::kMillisecond);

void Tovan51v2PerLine(benchmark::State &state)
{
    const AssemblerWorkspace w;
    w.writeText("empty.asm", "END\n");
    w.writeText("small.asm", program(8, Form::Relocatable));
    w.writeText("large.asm", program(250, Form::Relocatable));
    for (auto _ : state) {
        const LineCosts costs =
            lineCosts(processSample(tovan51v2(w, "empty.asm")), processSample(tovan51v2(w, "small.asm")),
                      w.lines("small.asm"), processSample(tovan51v2(w, "large.asm")), w.lines("large.asm"));
        reportLinearity(state, "relocatable assembler with preprocessor (drive-tovan51v2)", costs);
    }
}
BENCHMARK(Tovan51v2PerLine)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
