// The output files of the tools: written whole or not at all, and an older
// file of their name never left to pass for a result.
#include "platform/output_file.h"

#include "tests/support/ordinary_user.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/write_failures.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace platform;
using suite_test::fileBytes;
using suite_test::ScratchDir;

namespace fs = std::filesystem;

namespace {

// Counts the direct entries of a folder; the {} is a default directory_iterator, which is the end
// position. A temporary file left beside the output would raise the count.
std::size_t outputFolderEntries(const fs::path &folder) { return std::distance(fs::directory_iterator(folder), {}); }

}  // namespace

TEST(OutputFile, LineFeedsBecomeCrLfAndCrLfBecomesCrCrLf)
{
    const ScratchDir dir;
    const std::string path = dir.file("textmode.txt");
    OutputFile out;
    ASSERT_TRUE(out.open(path, OutputFile::LineEnds::CrLf));
    out.write("a\nb");
    out.write("\n");
    // A carriage return goes in front of the line feed without a look at the byte before it, so
    // "5\r\n" comes out as "5\r\r\n".
    out.write("5\r\n");
    ASSERT_TRUE(out.close());
    EXPECT_EQ(fileBytes(path), "a\r\nb\r\n5\r\r\n");
    // Without a LineEnds argument the bytes go out unchanged. An empty result string means
    // success; otherwise it holds the message for the user.
    EXPECT_EQ(writeOutputFile(dir.file("bytes.bin"), "a\nb"), "");
    EXPECT_EQ(fileBytes(dir.file("bytes.bin")), "a\nb");
}

// A file written again holds only the new text, keeps its permissions,
// and is the same file for every name it has.
TEST(OutputFile, WritingAgainReplacesTheText)
{
    enum class Other { None, HardLink, SymbolicLink };
    for (Other other : {Other::None, Other::HardLink, Other::SymbolicLink}) {
        const ScratchDir dir;
        const std::string target = dir.file("old.txt"), alias = dir.file("alias.txt");
        // The old text is far longer than the new one, so a write that failed to cut the file
        // would leave a tail of x behind.
        ScratchDir::writeFile(target, std::string(5000, 'x'));
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        if (other == Other::HardLink)
            fs::create_hard_link(target, alias);
        if (other == Other::SymbolicLink)
            fs::create_symlink(target, alias);
        const std::string path = other == Other::SymbolicLink ? alias : target;

        EXPECT_EQ(writeOutputFile(path, "new\n", OutputFile::LineEnds::CrLf), "");
        EXPECT_EQ(fileBytes(path), "new\r\n");
        // fs::status follows symbolic links, so in that case too the permissions compared are
        // those of the target.
        EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        if (other != Other::None) {
            // Reads through the name that was not written to. Putting a new file in place of the
            // written name would break here: the hard link would still show the old text, and the
            // symbolic link's target would be untouched.
            EXPECT_EQ(fileBytes(other == Other::SymbolicLink ? target : alias), "new\r\n");
            EXPECT_TRUE(fs::is_symlink(alias) == (other == Other::SymbolicLink));
        }
        EXPECT_EQ(outputFolderEntries(dir.path()), other == Other::None ? 1u : 2u);
    }
}

TEST(OutputFile, AFileThatCannotBeWrittenWholeLeavesNoOlderOne)
{
    const ScratchDir dir;
    const std::string path = dir.write("p.hex", "older");
    std::string failure;
    {
        // Files may grow to 100 bytes inside this block, so the 1000 bytes below cannot all be
        // written. The limit ends with the block, before the results are compared.
        suite_test::FileSizeLimit full(100);
        OutputFile out;
        ASSERT_TRUE(out.open(path));
        out.write(std::string(1000, 'n'));
        // The failed write comes to light at close(), whose result must therefore be checked;
        // failure() then holds the text.
        EXPECT_FALSE(out.close());
        failure = out.failure();
    }
    EXPECT_EQ(failure, "cannot write \"" + path + "\": File too large; the older file was removed");
    // Neither the older file nor a part of the new one may remain, since either could be taken for
    // a result.
    EXPECT_EQ(outputFolderEntries(dir.path()), 0u);
}

TEST(OutputFile, AFileThatCannotBeMadeIsSaid)
{
    const ScratchDir dir;
    // A folder that already has the output's name makes the write fail, and it must still be there
    // afterwards.
    fs::create_directory(dir.path() / "p.lst");
    EXPECT_EQ(writeOutputFile(dir.file("p.lst"), "x"), "cannot write \"" + dir.file("p.lst") + "\": Is a directory");
    EXPECT_EQ(writeOutputFile(dir.file("none/p.lst"), "x"),
              "cannot write \"" + dir.file("none/p.lst") + "\": No such file or directory");
    EXPECT_TRUE(fs::is_directory(dir.path() / "p.lst"));

    // One the user made read-only is refused and kept as it was.
    fs::permissions(dir.path(), fs::perms::all);
    const std::string locked = dir.write("p.hex", "kept");
    ASSERT_TRUE(suite_test::makeReadOnlyForOrdinaryUser(locked));
    std::string failure;
    {
        // Root is not held back by permission bits, so the write runs with an ordinary user's
        // rights. The folder is open to everyone, which leaves the file's own mode as the reason
        // for the refusal.
        suite_test::ScopedOrdinaryUser user;
        if (!user.ok())
            GTEST_SKIP() << "root's rights cannot be given up here";
        failure = writeOutputFile(locked, "new");
    }
    EXPECT_EQ(failure, "cannot write \"" + locked + "\": Permission denied; an older file of that name is left as it was");
    EXPECT_EQ(fileBytes(locked), "kept");
}

TEST(OutputFile, ADroppedFileLeavesTheOlderOne)
{
    const ScratchDir dir;
    const std::string path = dir.write("p.obj", "older");
    OutputFile out;
    ASSERT_TRUE(out.open(path));
    out.write("new");
    // The older text has to survive open() and write(), because dropping the output must leave it
    // in place with no second file beside it. A close() after the drop has nothing to do and
    // counts as success.
    out.drop();
    EXPECT_TRUE(out.close());
    EXPECT_EQ(fileBytes(path), "older");
    EXPECT_EQ(outputFolderEntries(dir.path()), 1u);
}
