// The linker stays linear in its input: many modules, publics, externals
// and fixups, libraries of many modules, long line tables.
#include "toolchain/trellis51/trellis51.h"

#include "omf_builder.h"
#include "tests/support/scaling.h"

#include <memory>

using namespace trellis::testing;
using suite_test::ScalingCase;

// A namespace of its own: test files may be compiled together.
namespace trellis51_scaling {

std::string numbered(const char *name, std::size_t i) { return name + std::to_string(i); }

// Links the objects, each written to a scratch folder; the link must end
// without errors and write the hex file and the map.
std::function<void()> links(const std::vector<Bytes> &objects)
{
    auto dir = std::make_shared<TempDir>();
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < objects.size(); ++i)
        paths.push_back(dir->write(numbered("m", i) + ".obj", objects[i]));
    return [dir, paths] {
        Melk51GenerateDebugInfo(1);
        EXPECT_EQ(Melk51Link(dir->path("p.hex"), paths), 0) << readText(dir->path("p.err")).substr(0, 600);
    };
}

// A link holds at most 256 modules of at most 256 publics, 256 externals,
// 1024 fixups and 4096 line numbers each: the sizes count modules.

// n modules, each calling the one before, with a line number.
std::function<void()> modules(std::size_t n)
{
    std::vector<Bytes> objects;
    for (std::size_t i = 0; i < n; ++i) {
        std::vector<omf51::ExternalDefinition> externals;
        if (i > 0)
            externals.push_back(ext(0, numbered("m", i - 1)));
        objects.push_back(trellis::testing::codeModule(numbered("m", i), 0x00, externals, true));
    }
    return links(objects);
}

// n modules of 25 publics each, every module patching 25 words of its
// code with the publics of the module before, through as many externals.
std::function<void()> symbolsAndFixups(std::size_t n)
{
    constexpr std::size_t kEach = 25;
    std::vector<Bytes> objects;
    for (std::size_t m = 0; m < n; ++m) {
        std::vector<omf51::PublicDefinition> publics;
        std::vector<omf51::ExternalDefinition> externals;
        std::vector<omf51::FixupEntry> fixups;
        for (std::size_t i = 0; i < kEach; ++i) {
            publics.push_back(pub(numbered("P", m * kEach + i), 1, static_cast<std::uint16_t>(2 * i)));
            if (m > 0) {
                externals.push_back(ext(static_cast<std::uint8_t>(i), numbered("P", (m - 1) * kEach + i)));
                fixups.push_back({static_cast<std::uint16_t>(2 * i), omf51::RefWord, omf51::IdExternal,
                                  static_cast<std::uint8_t>(i), 0});
            }
        }
        objects.push_back(OmfBuilder(numbered("s", m) + ".xsf")
                              .segments({seg(1, omf51::Code, omf51::Unit, 2 * kEach, numbered("?PR?S", m))})
                              .publics(publics)
                              .externals(externals)
                              .content(1, 0, Bytes(2 * kEach, 0x00))
                              .fixups(fixups)
                              .bytes());
    }
    return links(objects);
}

// A library of n modules, of which the main module takes a few.
std::function<void()> libraryModules(std::size_t n)
{
    Bytes lib;
    omf51::appendLibraryHeader(lib, static_cast<std::uint16_t>(n));
    for (std::size_t i = 0; i < n; ++i) {
        const Bytes module = trellis::testing::codeModule(numbered("lib", i), 0x00);
        lib.insert(lib.end(), module.begin(), module.end());
    }
    std::vector<omf51::ExternalDefinition> externals;
    for (std::size_t i = 0; i < n; i += n / 8)
        externals.push_back(ext(static_cast<std::uint8_t>(externals.size()), numbered("lib", i)));
    return links({trellis::testing::codeModule("main", 0x00, externals), lib});
}

// n modules with a line table of 1000 lines each.
std::function<void()> lineTables(std::size_t n)
{
    constexpr std::size_t kLines = 1000;
    std::vector<Bytes> objects;
    for (std::size_t m = 0; m < n; ++m) {
        std::vector<omf51::DebugLineItem> lines;
        for (std::size_t i = 0; i < kLines; ++i)
            lines.push_back({1, static_cast<std::uint16_t>(i / 4), static_cast<std::uint16_t>(i + 1)});
        objects.push_back(OmfBuilder(numbered("l", m) + ".xsf")
                              .segments({seg(1, omf51::Code, omf51::Unit, kLines / 4, numbered("?PR?L", m))})
                              .content(1, 0, Bytes(kLines / 4, 0x00))
                              .scope(numbered("l", m) + ".asm")
                              .lines(lines)
                              .bytes());
    }
    return links(objects);
}

// An error file of n errors in the linker's form (a link stops at its first
// unresolved name, so one is written here), read back as the IDE reads it.
std::function<void()> errorFile(std::size_t n)
{
    std::string text = "Error Count = " + std::to_string(n) + "\r\n";
    for (std::size_t i = 0; i < n; ++i)
        text += "\"/work/p\" 0, External \"" + numbered("gone", i) +
            "\" defined in module \"/work/m.obj\" is not exported by any module\r\n";
    return [text, n] { EXPECT_EQ(Melk51ParseErrorFile(text)->errors.size(), n); };
}

const ScalingCase kCases[] = {
    {"error_file", 500, errorFile},
    {"modules", 20, modules},
    {"symbols_and_fixups", 20, symbolsAndFixups},
    {"library_modules", 20, libraryModules},
    {"line_tables", 20, lineTables},
};

}  // namespace trellis51_scaling

SUITE_SCALING_TESTS(Trellis51, trellis51_scaling::kCases);
