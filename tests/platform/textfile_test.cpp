#include "platform/textfile.h"

#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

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

// A file written again holds only the new text, keeps its permissions,
// and is the same file for every name it has.
TEST(TextModeWriter, WritingAgainReplacesTheText)
{
    namespace fs = std::filesystem;
    enum class Other { None, HardLink, SymbolicLink };
    for (Other other : {Other::None, Other::HardLink, Other::SymbolicLink}) {
        const suite_test::ScratchDir dir;
        const std::string target = dir.file("old.txt"), alias = dir.file("alias.txt");
        suite_test::ScratchDir::writeFile(target, std::string(5000, 'x'));
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        if (other == Other::HardLink)
            fs::create_hard_link(target, alias);
        if (other == Other::SymbolicLink)
            fs::create_symlink(target, alias);
        const std::string path = other == Other::SymbolicLink ? alias : target;

        TextModeWriter out;
        ASSERT_TRUE(out.open(path));
        out.write("new\n");
        ASSERT_TRUE(out.close());
        EXPECT_EQ(readWholeFile(path, 100).bytes, "new\r\n");
        EXPECT_EQ(fs::status(path).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        if (other != Other::None) {
            EXPECT_EQ(readWholeFile(other == Other::SymbolicLink ? target : alias, 100).bytes, "new\r\n");
            EXPECT_TRUE(fs::is_symlink(alias) == (other == Other::SymbolicLink));
        }
    }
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
