// Throughput of the preprocessor on a large assembly source with includes,
// object-like and function-like macros, conditionals and comments, at
// 10 000, 100 000 and 1 000 000 lines: the time per line should not grow
// with the size.

#include "tests/support/scratch_dir.h"
#include "toolchain/mendle/mendle.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kPartLines = 20;
constexpr int kIncludeEvery = 1000;

std::string definitions()
{
    std::string text = "; register and constant names\n";
    for (int i = 0; i < 40; ++i)
        text += "#define K" + std::to_string(i) + " 0" + std::to_string(10 + i) + "h\n";
    text += "#define LOAD(r,v) mov r,#v\n";
    text += "#define ADDW(h,l,v) add a,l\\\n  mov l,a ; low byte\n";
    text += "#define PAIR(a,b) LOAD(a,K1) LOAD(b,K2)\n";
    return text;
}

std::string part()
{
    std::string text;
    for (int i = 0; i < kPartLines; ++i)
        text += "        LOAD(r" + std::to_string(i % 8) + ",K" + std::to_string(i % 40) + ") ; part " +
            std::to_string(i) + "\n";
    return text;
}

// One line of the main source; every kind of line in turn.
std::string line(int n)
{
    switch (n % 10) {
    case 0: return "loop" + std::to_string(n) + ":  mov a,#K" + std::to_string(n % 40) + "   ; constant\n";
    case 1: return "        LOAD(r" + std::to_string(n % 8) + "," + std::to_string(n % 256) + ")\n";
    case 2: return "        ADDW(r6,r7,K3)\n";
    case 3: return "; a comment line that says what the next lines do\n";
    case 4: return "#ifdef K" + std::to_string(n % 50) + "\n";
    case 5: return "        inc dptr\n";
    case 6: return "#else\n";
    case 7: return "        djnz r2,loop" + std::to_string(n - 7) + "\n";
    case 8: return "#endif\n";
    default: return "        PAIR(r0,r1)   db \"text; not a comment\", 'x'\n";
    }
}

// Writes the sources into a folder of their own; gives the bytes one run reads.
std::size_t writeSources(const fs::path &folder, int lines)
{
    std::string defs = definitions(), inc = part();
    suite_test::ScratchDir::writeFile(folder / "defs.inc", defs);
    suite_test::ScratchDir::writeFile(folder / "part.inc", inc);
    std::string main = "#include \"defs.inc\"\n";
    std::size_t bytes = defs.size();
    for (int n = 1; n < lines; ++n) {
        if (n % kIncludeEvery == 5) {  // in place of a plain line (kind 5)
            main += "#include \"part.inc\"\n";
            bytes += inc.size();
        } else {
            main += line(n);
        }
    }
    suite_test::ScratchDir::writeFile(folder / "main.asm", main);
    return bytes + main.size();
}

void Preprocess(benchmark::State &state)
{
    const int lines = static_cast<int>(state.range(0));
    suite_test::ScratchDir folder;
    const std::size_t bytes = writeSources(folder.path(), lines);
    folder.enter();
    std::string source = "main.asm", language = "ASM";
    for (auto _ : state) {
        int result = mendle(source.data(), language.data(), nullptr, 1);
        if (result != 0) {
            state.SkipWithError("the preprocessor reported errors");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    state.counters["lines"] = lines;
    state.counters["ns/line"] = benchmark::Counter(static_cast<double>(lines) * state.iterations(),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(Preprocess)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
