#include "plover51/project/include_scan.h"

#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

using namespace plover51;

namespace {

struct ScanCase {
    const char *source;  // main file's name and text
    const char *text;
    std::vector<std::string> files;
};

}  // namespace

TEST(IncludeScan, NamesByDialect)
{
    suite_test::ScratchDir dir;
    const std::string inc = dir.path().string() + "/Include";
    dir.write("Include/b.h", "int b;\n");
    dir.write("a.h", "#include <b.h>\n");
    dir.write("defs.inc", "x equ 1\n");
    const ScanCase cases[] = {
        // A quoted name, then what it includes in angle brackets.
        {"m.c", "#include \"a.h\"\nint main;\n", {"a.h", inc + "/b.h"}},
        // Comments hide directives; case does not matter; blanks before the name.
        {"m.c", "/* #include \"x.h\" */ // #include \"y.h\"\n#INCLUDE   \"a.h\"\n", {"a.h", inc + "/b.h"}},
        // A doubled quote is one quote; an unfinished name is dropped.
        {"m.c", "#include \"q\"\"x.h\"\n#include \"open\n", {"q\"x.h"}},
        // Assembly: ';' comments, and no bracketed form.
        {"m.asm", "; #include \"no.inc\"\n#include <b.h>\n  #include \"defs.inc\" ; tail\n", {"defs.inc"}},
        // A token other than the directive is skipped whole.
        {"m.asm", "db \"#include\"\n#include \"defs.inc\"\n", {"defs.inc"}},
        // Backslashes are folder separators.
        {"m.c", "#include \"sub\\z.h\"\n", {"sub/z.h"}},
        // Other kinds include nothing.
        {"m.txt", "#include \"a.h\"\n", {}},
    };
    for (const ScanCase &c : cases) {
        const std::string source = dir.write(c.source, c.text);
        const IncludeScan scan = ScanIncludes(source, {inc, dir.path().string(), 0});
        EXPECT_EQ(scan.files, c.files) << c.text;
    }
}

TEST(IncludeScan, CycleEndsAndMissingIsReported)
{
    suite_test::ScratchDir dir;
    dir.write("a.inc", "#include \"b.inc\"\n");
    dir.write("b.inc", "#include \"a.inc\"\n#include \"gone.inc\"\n");
    const std::string source = dir.write("m.asm", "#include \"a.inc\"\n#include \"m.asm\"\n");
    const IncludeScan scan = ScanIncludes(source, {"", dir.path().string(), 0});
    EXPECT_EQ(scan.files, (std::vector<std::string>{"a.inc", "b.inc", "gone.inc"}));
    EXPECT_EQ(scan.missing, (std::vector<std::string>{"gone.inc"}));
}

TEST(IncludeScan, OlderChainTakesTheRestOfTheLine)
{
    suite_test::ScratchDir dir;
    dir.write("defs.inc", "x equ 1\n");
    const std::string source = dir.write("m.asm", "#include \"defs.inc\"  \n#include   <other.inc>\n");
    const IncludeScan scan = ScanIncludes(source, {"", dir.path().string(), 1});
    EXPECT_EQ(scan.files, (std::vector<std::string>{"defs.inc", "other.inc"}));
}

TEST(IncludeScan, UnreadableSourceGivesNothing)
{
    const IncludeScan scan = ScanIncludes("/nonexistent/m.c", {"", "/nonexistent", 0});
    EXPECT_TRUE(scan.files.empty());
    EXPECT_TRUE(scan.missing.empty());
}
