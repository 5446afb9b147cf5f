// The absolute assembler stays linear in its source: many labels and
// constants, long lines, deep expressions and many included files.
#include "toolchain/tovan51/tovan51.h"

#include "tests/support/scaling.h"
#include "tests/support/scratch_dir.h"

#include <filesystem>
#include <memory>

using suite_test::ScalingCase;

// A namespace of its own: test files may be compiled together.
namespace tovan51_scaling {

std::string numbered(const char *name, std::size_t i) { return name + std::to_string(i); }

// Assembles prog.asm (and the files given) in a scratch folder of its own;
// the result must be the one given: 0, or the count of errors.
std::function<void()> assembles(const std::vector<std::pair<std::string, std::string>> &files, int result = 0)
{
    auto dir = std::make_shared<suite_test::ScratchDir>();
    for (const auto &[name, text] : files)
        dir->write(name, text);
    return [dir, result] {
        std::filesystem::current_path(dir->path());
        EXPECT_EQ(Tovan51v1Assemble(0, "prog.asm", nullptr), result)
            << suite_test::fileBytes(dir->path() / "prog.err").value_or("");
    };
}

// n labels, each used before its definition and after.
std::function<void()> labels(std::size_t n)
{
    std::string source = "\torg 0\n";
    for (std::size_t i = 0; i < n; ++i)
        source += "\tdw " + numbered("l", i) + "\n" + numbered("l", i) + ":\tdb 0\n\tdw " + numbered("l", i / 2) + "\n";
    return assembles({{"prog.asm", source}});
}

// n constants, each defined by the one before.
std::function<void()> equates(std::size_t n)
{
    std::string source = "c0\tequ 1\n";
    for (std::size_t i = 1; i < n; ++i)
        source += numbered("c", i) + "\tequ " + numbered("c", i - 1) + "+1\n";
    for (std::size_t i = 0; i < n; ++i)
        source += "\tdw " + numbered("c", i) + "\n";
    return assembles({{"prog.asm", source}});
}

// A comment line of n bytes between two instructions.
std::function<void()> longLine(std::size_t n)
{
    return assembles({{"prog.asm", "\tnop\t; " + std::string(n, 'c') + "\n\tnop\n"}});
}

// n included files, each including one more small file.
std::function<void()> includes(std::size_t n)
{
    std::vector<std::pair<std::string, std::string>> files;
    std::string source;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string name = numbered("part", i) + ".inc";
        source += "#include " + name + "\n";
        files.emplace_back(name, "#include leaf.inc\n" + numbered("p", i) + ":\tnop\n");
    }
    files.emplace_back("leaf.inc", "\tnop\n");
    files.emplace_back("prog.asm", source);
    return assembles(files);
}

// The error file of a source with n errors, read back as the IDE reads it.
std::function<void()> errorFile(std::size_t n)
{
    suite_test::ScratchDir dir;
    std::string source;
    for (std::size_t i = 0; i < n; ++i)
        source += "\tmov a,@r2\n";
    dir.write("prog.asm", source);
    std::filesystem::current_path(dir.path());
    Tovan51v1Assemble(0, "prog.asm", nullptr);
    const std::string text = suite_test::fileBytes(dir.path() / "prog.err").value_or("");
    return [text, n] { EXPECT_EQ(Tovan51v1ParseErrorFile(text)->errors.size(), n); };
}

const ScalingCase kCases[] = {
    {"error_file", 500, errorFile},
    {"labels", 800, labels},
    {"equates", 1000, equates},
    {"long_line", 20000, longLine},
    {"includes", 30, includes},
};

}  // namespace tovan51_scaling

SUITE_SCALING_TESTS(Tovan51, tovan51_scaling::kCases);
