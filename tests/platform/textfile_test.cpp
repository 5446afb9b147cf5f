/*
 * Checks how text is cut into lines, by splitLines() for a whole text and by LineReader one line
 * at a time.
 */
#include "platform/textfile.h"

#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace platform;

TEST(LineReader, AcceptsEveryLineEnd)
{
    struct Case {
        const char *text;
        std::vector<std::string> lines;
    };
    // In "a\r\r\nb" the first \r ends "a" and the \r\n after it ends one empty line.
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
