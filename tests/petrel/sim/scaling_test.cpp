// The stand-alone IDE's WATCH.DAT reads in time linear in its size.
#include "petrel/sim/watch_item.h"

#include "tests/support/scaling.h"

using suite_test::ScalingCase;

// A namespace of its own: test files may be compiled together.
namespace petrel_sim_scaling {

// n watches.
std::function<void()> watches(std::size_t n)
{
    std::string text;
    for (std::size_t i = 0; i < n; ++i)
        text += "3, 2, 0, -1, 3, 2, 1, 0, 0, 0, 2, COUNTER" + std::to_string(i) + "\r\n";
    return [text, n] { EXPECT_EQ(petrel::ParseWatchFile(text).size(), n); };
}

// One line of n bytes, cut where a line ends for the reader.
std::function<void()> longLine(std::size_t n)
{
    const std::string text = "3, 2, 0, -1, 3, 2, 1, 0, 0, 0, 2, " + std::string(n, 'X') + "\r\n";
    return [text] { EXPECT_FALSE(petrel::ParseWatchFile(text).empty()); };
}

const ScalingCase kCases[] = {
    {"watches", 300, watches},
    {"long_line", 20000, longLine},
};

}  // namespace petrel_sim_scaling

SUITE_SCALING_TESTS(PetrelSim, petrel_sim_scaling::kCases);
