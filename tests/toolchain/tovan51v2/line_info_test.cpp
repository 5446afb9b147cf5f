// The line-information lookup and the small file operations of a run.

#include "file_names.h"
#include "line_info.h"
#include "work_dir.h"

#include <gtest/gtest.h>

using namespace tovan51v2;
using tovan51v2::test::WorkDir;

namespace {

const char *const Info = "\"#main.asm\"\r\n1     1\r\n2     2\r\n\"#inc.inc\"\r\n4     1\r\n5     2\r\n"
                         "\"#main.asm\"\r\n6     4\r\n7     5\r\n";

// Turns a position into one string, so that a failed lookup compares like any other result.
std::string found(const std::optional<SourcePosition> &p)
{
    return p ? p->file + ":" + std::to_string(p->line) : "none";
}

}  // namespace

TEST(RasmLineInfo, LookupsFollowTheFileAndStartAgainWhenNeeded)
{
    LineInfo info = LineInfo::fromText(Info);
    const std::pair<int, const char *> steps[] = {
        {1, "main.asm:1"}, {4, "inc.inc:1"},  {4, "inc.inc:1"},  // the same line twice
        {6, "main.asm:4"}, {2, "main.asm:2"},                    // lower: from the start again
        {3, "none"},                                             // the include marker has no pair
        {7, "main.asm:5"}, {0, "main.asm:0"}, {5, "inc.inc:2"}, {99, "none"}, {1, "main.asm:1"},
    };
    for (const auto &[n, expected] : steps)
        EXPECT_EQ(found(info.LookupLine(n)), expected) << "line " << n;
    // The highest expanded line of the text, not the 99 or the 1 asked for last.
    EXPECT_EQ(info.lastExpandedLine(), 7);
}

TEST(RasmLineInfo, FileNamesOnceInOrderOfAppearance)
{
    // INC.inc differs from inc.inc in case alone, so it adds no entry and the first spelling
    // stays.
    LineInfo info = LineInfo::fromText(std::string(Info) + "\"#INC.inc\"\n9     1\n\"#other.inc\"\n");
    EXPECT_EQ(info.fileNames(), (std::vector<std::string>{"main.asm", "inc.inc", "other.inc"}));
    EXPECT_FALSE(LineInfo::load("no/such/file.lif"));
}

TEST(RasmFileNames, SwapExtension)
{
    // Just the last extension is replaced, and a dot in a directory name does not count as one.
    const std::pair<const char *, const char *> cases[] = {
        {"a.asm", "a.xsf"},     {"dir.v/a", "dir.v/a.xsf"}, {"a.b.asm", "a.b.xsf"}, {"C:\\p\\a.asm", "C:\\p\\a.xsf"},
        {"p/A.XSF", "p/A.xsf"}, {"noext", "noext.xsf"},
    };
    for (const auto &[path, expected] : cases) {
        std::string result = "unchanged";
        EXPECT_TRUE(SwapExtension(path, file_kinds::kExpandedSource, result));
        EXPECT_EQ(result, expected);
    }
    // An empty path is refused and leaves the result as it was.
    std::string result = "unchanged";
    EXPECT_FALSE(SwapExtension("", file_kinds::kExpandedSource, result));
    EXPECT_EQ(result, "unchanged");
}

TEST(RasmFileNames, QuotablePaths)
{
    // A quote would end the quoted name early and a line break would split it; blanks do no harm.
    EXPECT_TRUE(QuotablePath("dir with blanks/a.asm"));
    EXPECT_FALSE(QuotablePath("a\"b.asm"));
    EXPECT_FALSE(QuotablePath("a\nb.asm"));
    EXPECT_FALSE(QuotablePath("a\rb.asm"));
}

// A move from a missing file leaves no older destination, which would pass
// for the moved one; one that cannot be written is reported.
TEST(RasmFileNames, Move)
{
    WorkDir dir;
    // The distinct ending shows up a copy that stops short of the full 5003 bytes.
    std::string big(5000, 'x');
    big += "end";
    WorkDir::write("from", big);
    WorkDir::write("other", "old");
    std::vector<std::string> failures;
    EXPECT_TRUE(MoveFileOver("moved", "from", failures));
    EXPECT_EQ(WorkDir::read("moved"), big);
    EXPECT_FALSE(WorkDir::exists("from"));
    // The source went away with the first move. The call returns false and removes the old
    // "other", but a missing source is not added to the failures.
    EXPECT_FALSE(MoveFileOver("other", "from", failures));
    EXPECT_FALSE(WorkDir::exists("other"));
    EXPECT_TRUE(failures.empty());

    // A directory in the destination's place cannot be written. The source is gone afterwards all
    // the same, which is why the delete at the end finds nothing.
    std::filesystem::create_directory("folder");
    EXPECT_FALSE(MoveFileOver("folder", "moved", failures));
    EXPECT_EQ(failures, std::vector<std::string>{"cannot write \"folder\": Is a directory"});
    EXPECT_FALSE(WorkDir::exists("moved"));
    EXPECT_TRUE(std::filesystem::is_directory("folder"));
    EXPECT_FALSE(DeleteFileByName("moved"));
}
