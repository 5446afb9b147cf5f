// The librarian reads object files in time linear in their number.
#include "interfaces/paskomf51/paskomf51.h"

#include "omf_builder.h"
#include "tests/support/scaling.h"

#include <memory>

using suite_test::ScalingCase;

// A namespace of its own: test files may be compiled together.
namespace paskomf51_scaling {

// A library of n object files of one module each.
std::function<void()> objects(std::size_t n)
{
    auto dir = std::make_shared<trellis::testing::TempDir>();
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string name = "m" + std::to_string(i);
        paths.push_back(dir->write(name + ".obj", trellis::testing::codeModule(name, 0x00, {}, true)));
    }
    return [dir, paths] { EXPECT_NE(Pask51MakeLibrary(dir->path("all.lib"), paths), 0); };
}

const ScalingCase kCases[] = {
    {"objects", 20, objects},
};

}  // namespace paskomf51_scaling

SUITE_SCALING_TESTS(Paskomf51, paskomf51_scaling::kCases);
