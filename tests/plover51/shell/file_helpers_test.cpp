/*
 * Tests the helpers that create folders, copy, move and remove files, and count lines. Failure is
 * reported by false or -1, in several cases with errno giving the reason, and creating a folder
 * also tells the user in a box. Many cases rest on two facts about files on Linux: names that
 * differ only in case are different files, and one file can be reached under several spellings.
 */
#include "plover51/shell/file_helpers.h"

#include "platform/prompter.h"

#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using namespace plover51;
using suite_test::ScratchDir;

TEST(FileHelpers, CreateDirectoryChecked)
{
    ScratchDir scratch;
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scoped(prompter);
    EXPECT_TRUE(CreateDirectoryChecked(scratch / "Work"));
    EXPECT_TRUE(std::filesystem::is_directory(scratch / "Work"));
    // A folder that already exists counts as success and shows no box.
    EXPECT_TRUE(CreateDirectoryChecked(scratch / "Work"));
    EXPECT_TRUE(prompter.asked().empty());

    // A file in the way brings a warning that names it. A missing parent folder isn't created
    // along the way and brings an error with the system's own text.
    ScratchDir::writeFile(scratch / "Bin", "");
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
    ScratchDir scratch;
    ScratchDir::writeFile(scratch / "a.c", "lower");
    // A.c is a name of its own here, so this makes a second file even though the last argument
    // forbids replacing one.
    EXPECT_TRUE(CopyFileIfDifferent(scratch / "a.c", scratch / "A.c", true));
    EXPECT_EQ(suite_test::fileBytes(scratch / "A.c"), "lower");
    EXPECT_EQ(suite_test::fileBytes(scratch / "a.c"), "lower");

    // The same file under two spellings is left alone.
    EXPECT_TRUE(CopyFileIfDifferent(scratch / "a.c", scratch / "./a.c", false));
    EXPECT_EQ(suite_test::fileBytes(scratch / "a.c"), "lower");

    ScratchDir::writeFile(scratch / "b.c", "other");
    // With true an existing target is refused with EEXIST and keeps its content; the same copy
    // with false replaces it.
    EXPECT_FALSE(CopyFileIfDifferent(scratch / "b.c", scratch / "A.c", true));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(suite_test::fileBytes(scratch / "A.c"), "lower");
    EXPECT_TRUE(CopyFileIfDifferent(scratch / "b.c", scratch / "A.c", false));
    EXPECT_EQ(suite_test::fileBytes(scratch / "A.c"), "other");
    EXPECT_FALSE(CopyFileIfDifferent(scratch / "missing.c", scratch / "m.c", false));
    EXPECT_EQ(errno, ENOENT);
}

TEST(FileHelpers, MoveNeverReplacesATarget)
{
    ScratchDir scratch;
    ScratchDir::writeFile(scratch / "x.asm", "x");
    ScratchDir::writeFile(scratch / "y.asm", "y");
    // A plain rename() would silently replace y.asm, so an existing target has to be refused
    // before the move.
    EXPECT_FALSE(MoveFileIfDifferent(scratch / "x.asm", scratch / "y.asm"));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(suite_test::fileBytes(scratch / "y.asm"), "y");
    EXPECT_TRUE(MoveFileIfDifferent(scratch / "x.asm", scratch / "X.asm"));
    EXPECT_FALSE(std::filesystem::exists(scratch / "x.asm"));
    EXPECT_EQ(suite_test::fileBytes(scratch / "X.asm"), "x");
    // Moving a file onto itself succeeds; it must not be mistaken for a target that is in the way.
    EXPECT_TRUE(MoveFileIfDifferent(scratch / "X.asm", scratch / "X.asm"));
    EXPECT_EQ(suite_test::fileBytes(scratch / "X.asm"), "x");
}

TEST(FileHelpers, CountFileLinesCountsLineFeeds)
{
    ScratchDir scratch;
    struct Case {
        std::string text;
        int lines;
    };
    // Only line feeds count. "a\nb" gives 1 because its last line has no end, and lone CRs give 0.
    // The long case has 200000 feeds, to show that none is lost or counted twice in a larger file.
    const Case cases[] = {
        {"", 0}, {"no end", 0}, {"a\r\nb\r\n", 2}, {"a\nb", 1}, {"a\rb\r", 0}, {std::string(200000, '\n'), 200000},
    };
    for (const Case &c : cases) {
        ScratchDir::writeFile(scratch / "f.txt", c.text);
        EXPECT_EQ(CountFileLines(scratch / "f.txt"), c.lines);
    }
    EXPECT_EQ(CountFileLines(scratch / "missing.txt"), -1);
    // This device never ends and holds no line feed, so counting has to be refused instead of
    // reading on forever.
    EXPECT_EQ(CountFileLines("/dev/zero"), -1);
}

TEST(FileHelpers, CopyAndMoveByCopyLeaveTheTargetAloneOnFailure)
{
    suite_test::ScratchDir scratch;
    suite_test::ScratchDir::writeFile(scratch / "src.asm", std::string(5000, 's'));
    suite_test::ScratchDir::writeFile(scratch / "dst.asm", "kept");

    // Opening the target for writing before the source is known to be readable would already have
    // emptied it.
    EXPECT_FALSE(CopyFileContents(scratch / "missing.asm", scratch / "dst.asm"));
    EXPECT_EQ(suite_test::fileBytes(scratch / "dst.asm"), "kept");
    EXPECT_FALSE(MoveFileByCopy(scratch / "missing.asm", scratch / "dst.asm"));
    EXPECT_EQ(suite_test::fileBytes(scratch / "dst.asm"), "kept");

    EXPECT_TRUE(CopyFileContents(scratch / "src.asm", scratch / "dst.asm"));
    EXPECT_EQ(suite_test::fileBytes(scratch / "dst.asm"), std::string(5000, 's'));
    // The source goes away once its content has been copied, which the next two checks confirm.
    EXPECT_TRUE(MoveFileByCopy(scratch / "src.asm", scratch / "moved.asm"));
    EXPECT_FALSE(std::filesystem::exists(scratch / "src.asm"));
    EXPECT_EQ(suite_test::fileBytes(scratch / "moved.asm"), std::string(5000, 's'));

    // One file under two spellings: nothing is lost.
    EXPECT_TRUE(MoveFileByCopy(scratch / "moved.asm", scratch / "./moved.asm"));
    // If the shared file weren't recognised, the copy could empty it and the removal of the source
    // could then delete the only one left.
    EXPECT_EQ(suite_test::fileBytes(scratch / "moved.asm"), std::string(5000, 's'));

    // An empty name is refused just like a missing file.
    EXPECT_FALSE(RemoveFile(""));
    EXPECT_FALSE(RemoveFile(scratch / "missing.asm"));
    EXPECT_TRUE(RemoveFile(scratch / "moved.asm"));
    EXPECT_FALSE(std::filesystem::exists(scratch / "moved.asm"));
}
