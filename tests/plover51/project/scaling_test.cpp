// The main IDE's readers of projects and of the includes of sources stay
// linear in their input: many modules, breakpoints and watches; many
// includes, deep include chains, long lines.
#include "plover51/project/include_scan.h"
#include "plover51/project/project_file.h"

#include "tests/support/scaling.h"
#include "tests/support/scratch_dir.h"

#include <memory>

using namespace plover51;
using suite_test::ScalingCase;

// A namespace of its own: test files may be compiled together.
namespace project_scaling {

std::string numbered(const char *name, std::size_t i) { return name + std::to_string(i); }

// An executable project of n modules, n breakpoints and n watches.
std::function<void()> projectFile(std::size_t n)
{
    std::vector<ModuleRecord> modules;
    BreakpointList breakpoints;
    WatchList watches;
    for (std::size_t i = 0; i < n; ++i) {
        modules.push_back({numbered("src/module", i) + ".asm", numbered("part ", i), 0, 0, 1, 1, 0});
        breakpoints.push_back(std::make_unique<CBreakpoint>(numbered("/work/src/module", i) + ".asm", 10));
        watches.push_back(std::make_unique<MEMVAL>(nullptr, XDataSpace, numbered("value", i),
                                                   static_cast<std::uint16_t>(i), "", -1, 0, 0));
    }
    std::vector<const ModuleRecord *> list;
    for (const ModuleRecord &m : modules)
        list.push_back(&m);
    const std::string asmOptions = "options";
    const std::string cOptions = "c options";
    const ExecutableRecords records{breakpoints, watches, asmOptions, cOptions};
    const std::vector<std::uint8_t> bytes = writeProjectFile(list, &records);
    return [bytes, n] { EXPECT_EQ(readProjectFile(bytes, true, nullptr).modules.size(), n); };
}

// Scans the includes of m.asm in a folder with the files given.
std::function<void()> scans(const std::vector<std::pair<std::string, std::string>> &files, std::size_t expected)
{
    auto dir = std::make_shared<suite_test::ScratchDir>();
    for (const auto &[name, text] : files)
        dir->write(name, text);
    return [dir, expected] {
        const IncludeScan scan = ScanIncludes(dir->file("m.asm"), {"", dir->path().string(), 0});
        EXPECT_EQ(scan.files.size(), expected);
    };
}

// A source including n files, each including one shared file.
std::function<void()> manyIncludes(std::size_t n)
{
    std::vector<std::pair<std::string, std::string>> files;
    std::string source;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string name = numbered("part", i) + ".inc";
        source += "#include \"" + name + "\"\n\tnop\n";
        files.emplace_back(name, "#include \"defs.inc\"\nx equ 1\n");
    }
    files.emplace_back("defs.inc", "y equ 2\n");
    files.emplace_back("m.asm", source);
    return scans(files, n + 1);
}

// A chain of n includes, each file including the next.
std::function<void()> includeChain(std::size_t n)
{
    std::vector<std::pair<std::string, std::string>> files;
    for (std::size_t i = 0; i < n; ++i)
        files.emplace_back(numbered("c", i) + ".inc", "#include \"" + numbered("c", i + 1) + ".inc\"\n");
    files.emplace_back(numbered("c", n) + ".inc", "\tnop\n");
    files.emplace_back("m.asm", "#include \"c0.inc\"\n");
    return scans(files, n + 1);
}

// A source of one line of n bytes before its include.
std::function<void()> longLine(std::size_t n)
{
    return scans({{"defs.inc", "\tnop\n"}, {"m.asm", "\tdb \"" + std::string(n, 'x') + "\"\n#include \"defs.inc\"\n"}},
                 1);
}

const ScalingCase kCases[] = {
    {"project_file", 300, projectFile},
    {"many_includes", 30, manyIncludes},
    {"include_chain", 30, includeChain},
    {"long_line", 20000, longLine},
};

}  // namespace project_scaling

SUITE_SCALING_TESTS(Project, project_scaling::kCases);
