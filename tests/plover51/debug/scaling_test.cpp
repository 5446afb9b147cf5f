// The debugger's reader of SFR definition files stays linear in the file.
#include "plover51/debug/sfr_file.h"

#include "tests/support/scaling.h"

using namespace plover51;
using suite_test::ScalingCase;

// A namespace of its own: test files may be compiled together.
namespace debug_scaling {

// n registers, each with a bit named after it, as a derivative's file
// lists them.
std::function<void()> sfrDefinitions(std::size_t n)
{
    std::string text;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string name = "R" + std::to_string(i);
        text += name + "\tDATA\t0" + std::to_string(80 + i % 20) + "H\t; register\r\n";
        text += name + "_B" + "\tBIT\t" + name + "." + std::to_string(i % 8) + "\r\n";
    }
    return [text, n] { EXPECT_EQ(ParseSfrDefinitions(text).size(), 2 * n); };
}

const ScalingCase kCases[] = {
    {"sfr_definitions", 300, sfrDefinitions},
};

}  // namespace debug_scaling

SUITE_SCALING_TESTS(Debug, debug_scaling::kCases);
