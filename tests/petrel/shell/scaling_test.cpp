// The stand-alone IDE's workspace file reads in time linear in its size:
// many windows, long lines.
#include "petrel/shell/workspace_file.h"

#include "tests/support/scaling.h"

using suite_test::ScalingCase;

// A namespace of its own: test files may be compiled together.
namespace petrel_shell_scaling {

// A workspace of n windows.
std::function<void()> windows(std::size_t n)
{
    std::string text = "Project=/work/blink.p51\r\nProcessorType=1\r\n";
    for (std::size_t i = 0; i < n; ++i)
        text += "Window=8051,s" + std::to_string(i) + ".a51,/work/a, b/s" + std::to_string(i) + ".a51,0,0,400,600\r\n";
    return [text, n] { EXPECT_EQ(petrel::ParseWorkspace(text).size(), n + 2); };
}

// One line of n bytes (read on in pieces of 510).
std::function<void()> longLine(std::size_t n)
{
    const std::string text = "Project=" + std::string(n, 'p') + "\r\nProcessorType=1\r\n";
    return [text] { EXPECT_FALSE(petrel::ParseWorkspace(text).empty()); };
}

const ScalingCase kCases[] = {
    {"windows", 300, windows},
    {"long_line", 100000, longLine},
};

}  // namespace petrel_shell_scaling

SUITE_SCALING_TESTS(PetrelShell, petrel_shell_scaling::kCases);
