#include "plover51/shell/file_helpers.h"

#include "platform/prompter.h"

#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using namespace plover51;
using test::ScratchFolder;

TEST(FileHelpers, CreateDirectoryChecked)
{
    ScratchFolder scratch;
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scoped(prompter);
    EXPECT_TRUE(CreateDirectoryChecked(scratch / "Work"));
    EXPECT_TRUE(std::filesystem::is_directory(scratch / "Work"));
    EXPECT_TRUE(CreateDirectoryChecked(scratch / "Work"));
    EXPECT_TRUE(prompter.asked().empty());

    ScratchFolder::write(scratch / "Bin", "");
    EXPECT_FALSE(CreateDirectoryChecked(scratch / "Bin"));
    EXPECT_FALSE(CreateDirectoryChecked(scratch / "no/such"));
    ASSERT_EQ(prompter.asked().size(), 2u);
    EXPECT_EQ(prompter.asked()[0].caption, "PLOVER Warning");
    EXPECT_EQ(prompter.asked()[0].text,
              scratch / "Bin" +
                  " is a file.\r\nA directory should be created.\r\nPlease rename the "
                  "file and try again.");
    EXPECT_EQ(prompter.asked()[1].caption, "PLOVER Error");
    EXPECT_EQ(prompter.asked()[1].text, std::strerror(ENOENT));
}

TEST(FileHelpers, CopyComparesNamesAsTheFileSystemDoes)
{
    ScratchFolder scratch;
    ScratchFolder::write(scratch / "a.c", "lower");
    EXPECT_TRUE(CopyFileIfDifferent(scratch / "a.c", scratch / "A.c", true));
    EXPECT_EQ(ScratchFolder::read(scratch / "A.c"), "lower");
    EXPECT_EQ(ScratchFolder::read(scratch / "a.c"), "lower");

    // The same file under two spellings is left alone.
    EXPECT_TRUE(CopyFileIfDifferent(scratch / "a.c", scratch.path() + "/./a.c", false));
    EXPECT_EQ(ScratchFolder::read(scratch / "a.c"), "lower");

    ScratchFolder::write(scratch / "b.c", "other");
    EXPECT_FALSE(CopyFileIfDifferent(scratch / "b.c", scratch / "A.c", true));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(ScratchFolder::read(scratch / "A.c"), "lower");
    EXPECT_TRUE(CopyFileIfDifferent(scratch / "b.c", scratch / "A.c", false));
    EXPECT_EQ(ScratchFolder::read(scratch / "A.c"), "other");
    EXPECT_FALSE(CopyFileIfDifferent(scratch / "missing.c", scratch / "m.c", false));
    EXPECT_EQ(errno, ENOENT);
}

TEST(FileHelpers, MoveNeverReplacesATarget)
{
    ScratchFolder scratch;
    ScratchFolder::write(scratch / "x.asm", "x");
    ScratchFolder::write(scratch / "y.asm", "y");
    EXPECT_FALSE(MoveFileIfDifferent(scratch / "x.asm", scratch / "y.asm"));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(ScratchFolder::read(scratch / "y.asm"), "y");
    EXPECT_TRUE(MoveFileIfDifferent(scratch / "x.asm", scratch / "X.asm"));
    EXPECT_FALSE(std::filesystem::exists(scratch / "x.asm"));
    EXPECT_EQ(ScratchFolder::read(scratch / "X.asm"), "x");
    EXPECT_TRUE(MoveFileIfDifferent(scratch / "X.asm", scratch / "X.asm"));
    EXPECT_EQ(ScratchFolder::read(scratch / "X.asm"), "x");
}

TEST(FileHelpers, CountFileLinesCountsLineFeeds)
{
    ScratchFolder scratch;
    struct Case {
        std::string text;
        int lines;
    };
    const Case cases[] = {
        {"", 0}, {"no end", 0}, {"a\r\nb\r\n", 2}, {"a\nb", 1}, {"a\rb\r", 0}, {std::string(200000, '\n'), 200000},
    };
    for (const Case &c : cases) {
        ScratchFolder::write(scratch / "f.txt", c.text);
        EXPECT_EQ(CountFileLines(scratch / "f.txt"), c.lines);
    }
    EXPECT_EQ(CountFileLines(scratch / "missing.txt"), -1);
    EXPECT_EQ(CountFileLines("/dev/zero"), -1);
}

TEST(FileHelpers, CopyAndMoveByCopyLeaveTheTargetAloneOnFailure)
{
    ScratchFolder scratch;
    ScratchFolder::write(scratch / "src.asm", std::string(5000, 's'));
    ScratchFolder::write(scratch / "dst.asm", "kept");

    EXPECT_FALSE(CopyFileContents(scratch / "missing.asm", scratch / "dst.asm"));
    EXPECT_EQ(ScratchFolder::read(scratch / "dst.asm"), "kept");
    EXPECT_FALSE(MoveFileByCopy(scratch / "missing.asm", scratch / "dst.asm"));
    EXPECT_EQ(ScratchFolder::read(scratch / "dst.asm"), "kept");

    EXPECT_TRUE(CopyFileContents(scratch / "src.asm", scratch / "dst.asm"));
    EXPECT_EQ(ScratchFolder::read(scratch / "dst.asm"), std::string(5000, 's'));
    EXPECT_TRUE(MoveFileByCopy(scratch / "src.asm", scratch / "moved.asm"));
    EXPECT_FALSE(std::filesystem::exists(scratch / "src.asm"));
    EXPECT_EQ(ScratchFolder::read(scratch / "moved.asm"), std::string(5000, 's'));

    // One file under two spellings: nothing is lost.
    EXPECT_TRUE(MoveFileByCopy(scratch / "moved.asm", scratch.path() + "/./moved.asm"));
    EXPECT_EQ(ScratchFolder::read(scratch / "moved.asm"), std::string(5000, 's'));

    EXPECT_FALSE(RemoveFile(""));
    EXPECT_FALSE(RemoveFile(scratch / "missing.asm"));
    EXPECT_TRUE(RemoveFile(scratch / "moved.asm"));
    EXPECT_FALSE(std::filesystem::exists(scratch / "moved.asm"));
}
