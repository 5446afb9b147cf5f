#pragma once
// The programs the assembler benchmarks time, the folder they are written
// to, as31's command and the check that two hex files hold the same image.
// Link tovan51_test_support.

#include "bench/aims.h"
#include "tests/support/scratch_dir.h"
#include "tests/toolchain/tovan51/program_generator.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace suite::bench {

// The generated program of the absolute assemblers' benchmarks: `statements`
// instructions and data lines, a comment after every second one (20 000
// make 30 000 lines), at address 0 on. Longer programs are blocks of 20 000
// statements, each from address 0 again (its own names), since 64 KB hold no
// more.
inline tovan51::testing::GeneratedProgram tovan51Program(int statements, tovan51::testing::Dialect dialect)
{
    constexpr int kBlock = 20000;
    tovan51::testing::GeneratedProgram program;
    for (int block = 0; block * kBlock < statements; ++block) {
        tovan51::testing::GeneratorOptions options;
        options.dialect = dialect;
        options.statements = std::min(kBlock, statements - block * kBlock);
        options.commentEvery = 2;
        options.gaps = false;
        if (block > 0)
            options.prefix = "B" + std::to_string(block) + "_";
        const tovan51::testing::GeneratedProgram part =
            tovan51::testing::generateProgram(static_cast<std::uint32_t>(51 + block), options);
        program.ours += part.ours;
        program.as31 += part.as31;
    }
    return program;
}

class AssemblerWorkspace {
public:
    const std::string &folder() const { return folder_; }
    std::string file(const std::string &name) const { return scratch_.file(name); }

    void write(const std::string &ours, const std::string &theirs,
               const tovan51::testing::GeneratedProgram &program) const
    {
        scratch_.write(ours, program.ours);
        if (!theirs.empty())
            scratch_.write(theirs, program.as31);
    }
    void writeText(const std::string &name, const std::string &text) const { scratch_.write(name, text); }

    // Lines of a file in the folder.
    double lines(const std::string &name) const
    {
        const std::string text = suite_test::fileBytes(scratch_.path() / name).value_or("");
        return static_cast<double>(std::count(text.begin(), text.end(), '\n'));
    }

    // Whether two hex files in the folder hold the same image (srec_cmp).
    bool sameHex(const std::string &a, const std::string &b) const
    {
        return timeProcess({{SUITE_TOOL_SREC_CMP, file(a), "-intel", file(b), "-intel"}, "", ""}).exitCode == 0;
    }

private:
    suite_test::ScratchDir scratch_;
    std::string folder_ = scratch_.path().string();
};

inline Command as31(const AssemblerWorkspace &w, const std::string &source)
{
    return {{SUITE_TOOL_AS31, "-Fhex", source}, w.folder(), ""};
}

// Cost per line of a program at two sizes, each less the cost of an empty
// source (the program's start and end, its median over all rounds), taken in
// turn. The small program's run is short: twice the rounds of a comparison
// keep its noise from swaying the ratio.
struct LineCosts {
    std::vector<double> small, large;  // microseconds per line
    std::string error;
};

inline LineCosts lineCosts(const std::function<double()> &empty, const std::function<double()> &small,
                           double smallLines, const std::function<double()> &large, double largeLines,
                           int runs = 2 * kRuns)
{
    stayOnOneProcessor();
    LineCosts costs;
    std::vector<double> e, s, l;
    for (int i = -1; i < runs; ++i) {  // the first round warms up
        const double ei = empty();
        const double si = small();
        const double li = large();
        if (ei < 0 || si < 0 || li < 0) {
            costs.error = "the assembler failed";
            return costs;
        }
        if (i < 0)
            continue;
        e.push_back(ei);
        s.push_back(si);
        l.push_back(li);
    }
    const double start = median(e);
    for (std::size_t i = 0; i < s.size(); ++i) {
        costs.small.push_back((s[i] - start) / smallLines * 1e6);
        costs.large.push_back((l[i] - start) / largeLines * 1e6);
    }
    return costs;
}

inline void reportLinearity(benchmark::State &state, const std::string &what, const LineCosts &costs)
{
    if (!costs.error.empty()) {
        state.SkipWithError(costs.error.c_str());
        return;
    }
    // The medians' ratio: a short run of the small program can make one
    // round's ratio anything. The spread pairs the quartiles the worse way.
    const auto at = [](const std::vector<double> &v, double q) { return quantile(v, q); };
    reportAim(state, {what + ", time per line at 300 000 lines", "at 10 000 lines", Bound::AtMost, 1.2},
              median(costs.large) / median(costs.small), at(costs.large, 0.25) / at(costs.small, 0.75),
              at(costs.large, 0.75) / at(costs.small, 0.25));
    state.counters["us_per_line_10k"] = median(costs.small);
    state.counters["us_per_line_300k"] = median(costs.large);
}

}  // namespace suite::bench
