#include "platform/textfile.h"

#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(TextModeWriter, LineFeedsBecomeCrLfAndCrLfBecomesCrCrLf)
{
    const suite_test::ScratchDir dir;
    const std::string path = dir.file("textmode.txt");
    TextModeWriter out;
    ASSERT_TRUE(out.open(path));
    out.write("a\nb");
    out.write("\n");
    out.write("5\r\n");
    ASSERT_TRUE(out.close());
    EXPECT_EQ(readWholeFile(path, 100).bytes, "a\r\nb\r\n5\r\r\n");
}

TEST(TextModeWriter, MissingFolderCannotBeOpened)
{
    TextModeWriter out;
    EXPECT_FALSE(out.open("/nonexistent-folder/x.txt"));
    out.write("ignored");
    EXPECT_TRUE(out.close());
}

TEST(LineReader, AcceptsEveryLineEnd)
{
    struct Case {
        const char *text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"\n\n", {"", ""}},
        {"x\r\n\ry\n", {"x", "", "y"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(splitLines(c.text), c.lines) << c.text;
}

TEST(LineReader, TellsWhetherTheLastLineEnded)
{
    LineReader reader("a\nb");
    ASSERT_TRUE(reader.next());
    EXPECT_TRUE(reader.lastLineEnded());
    ASSERT_TRUE(reader.next());
    EXPECT_FALSE(reader.lastLineEnded());
    EXPECT_FALSE(reader.next());
}
