/*
 * Exercises reading, saving and streaming of files against a real scratch folder. Reads are
 * bounded and report refusals through FileRead, while saves must leave either the complete new
 * content or the untouched old file. SaveStream gathers pieces between create and commit, and only
 * commit makes them visible under the final name. Many tests end by counting the folder's entries,
 * which shows that no temporary file stays behind.
 */
#include "platform/files.h"
#include "platform/textfile.h"

#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace platform;
using suite_test::fileBytes;
using suite_test::ScratchDir;

namespace fs = std::filesystem;

namespace {

// Counts every entry, folders and links included, so a leftover temporary shows up as one too
// many.
std::size_t entries(const fs::path &folder) { return std::distance(fs::directory_iterator(folder), {}); }

}  // namespace

TEST(ReadWholeFile, RefusesWhatIsNoRegularFileAtOnce)
{
    ScratchDir dir;
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        FileError error;
    };
    // A FIFO without a writer would block an ordinary open; /dev/zero never ends.
    const Case cases[] = {
        {"/dev/zero", FileError::NotRegularFile},
        {fifo, FileError::NotRegularFile},
        {dir.path().string(), FileError::NotRegularFile},
        {dir.file("missing"), FileError::CannotOpen},
    };
    for (const Case &c : cases) {
        // The bound alone would not save the FIFO case, where the wait happens while opening, so
        // the kind of file has to be found out without blocking.
        const FileRead read = readWholeFile(c.path, 1000);
        EXPECT_EQ(read.error, c.error) << c.path;
        EXPECT_TRUE(read.bytes.empty()) << c.path;
    }
}

TEST(ReadWholeFile, GivesEveryByteUpToTheBound)
{
    ScratchDir dir;
    // The zero byte at the start and the carriage return at the end would be lost or changed by
    // text handling or by a stop at the first zero.
    std::string content(200000, 'x');
    content[0] = '\0';
    content.back() = '\r';
    const std::string path = dir.write("large.bin", content);

    const FileRead whole = readWholeFile(path, content.size());
    ASSERT_TRUE(whole.ok());
    EXPECT_EQ(whole.bytes, content);
    EXPECT_EQ(whole.size, content.size());

    // One byte over the bound is refused with no partial content, but the size is still reported.
    const FileRead over = readWholeFile(path, content.size() - 1);
    EXPECT_EQ(over.error, FileError::TooLarge);
    EXPECT_TRUE(over.bytes.empty());
    EXPECT_EQ(over.size, content.size());

    // A bound of 0 still accepts an empty file, so the bound is inclusive here too.
    const FileRead empty = readWholeFile(dir.write("empty", ""), 0);
    EXPECT_TRUE(empty.ok());
    EXPECT_TRUE(empty.bytes.empty());
}

TEST(ReadFileHead, GivesTheFirstBytesAndTheWholeSize)
{
    ScratchDir dir;
    const std::string path = dir.write("f", "0123456789");
    // A file longer than the limit is no error here, unlike in readWholeFile: 4 of 10 bytes are
    // given and size stays 10. A limit of 20 gives all 10.
    const FileRead head = readFileHead(path, 4);
    ASSERT_TRUE(head.ok());
    EXPECT_EQ(head.bytes, "0123");
    EXPECT_EQ(head.size, 10u);
    EXPECT_EQ(readFileHead(path, 20).bytes, "0123456789");
    // A FIFO is refused at once, not waited on.
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string &other : {std::string("/dev/zero"), fifo, dir.path().string()})
        EXPECT_EQ(readFileHead(other, 4).error, FileError::NotRegularFile) << other;
    EXPECT_EQ(readFileHead(dir.file("missing"), 4).error, FileError::CannotOpen);
}

TEST(SaveFile, ReplacesTheOldFileKeepingItsPermissions)
{
    ScratchDir dir;
    const std::string path = dir.file("x.lib");
    ASSERT_EQ(saveFile(path, "first"), FileError::None);
    EXPECT_EQ(fileBytes(path), "first");
    // This mode is set by hand after the first save, so the second save has to carry it over to
    // the new content.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(saveFile(path, "second", SaveSync::No), FileError::None);
    EXPECT_EQ(fileBytes(path), "second");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(entries(dir.path()), 1u);
}

TEST(SaveFile, FailureLeavesTheOldFileAndNoTemporary)
{
    ScratchDir dir;
    fs::create_directory(dir.path() / "d.lib");
    const std::string old = dir.write("x.lib", "old");
    // errno tells why, for the caller's report.
    struct Case {
        std::string path;
        int error;
    };
    // A folder stands at the target path, the parent folder is missing, and a name of 256
    // characters is one more than common file systems take.
    const Case cases[] = {{dir.file("d.lib"), EISDIR},
                          {dir.file("missing/y.lib"), ENOENT},
                          {dir.file(std::string(256, 'n')), ENAMETOOLONG}};
    for (const Case &c : cases) {
        // Cleared before each save, so that a value left by an earlier case cannot satisfy the
        // check.
        errno = 0;
        EXPECT_EQ(saveFile(c.path, "new"), FileError::WriteFailed) << c.path;
        EXPECT_EQ(errno, c.error) << c.path;
    }
    EXPECT_EQ(fileBytes(old), "old");
    // The two entries are the folder d.lib and the file x.lib made above.
    EXPECT_EQ(entries(dir.path()), 2u);
}

TEST(SaveFile, TheLongestNameAFolderTakesIsSavedToo)
{
    ScratchDir dir;
    // At 255 characters the name has no room left, so a temporary named by adding a suffix to it
    // could not be created.
    const std::string longest = dir.write(std::string(255, 'n'), "old");
    ASSERT_EQ(saveFile(longest, "new"), FileError::None);
    EXPECT_EQ(fileBytes(longest), "new");
    EXPECT_EQ(entries(dir.path()), 1u);
}

TEST(SaveFile, SavesThroughASymbolicLink)
{
    ScratchDir dir;
    const std::string target = dir.write("real.txt", "old");
    // The link's text is relative and is resolved from the link's own folder, not from the working
    // directory.
    fs::create_symlink("real.txt", dir.path() / "link.txt");
    ASSERT_EQ(saveFile(dir.file("link.txt"), "new"), FileError::None);
    // Renaming a new file onto the link's path would replace the link and leave the target old;
    // this check and the next rule that out.
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link.txt"));
    EXPECT_EQ(fileBytes(target), "new");
}

TEST(SaveFile, WritersOfOneFileDoNotCollide)
{
    ScratchDir dir;
    const std::string path = dir.file("shared.obj");
    // Each text is one letter repeated, so a file mixed from both writers would equal neither.
    const std::string texts[] = {std::string(100000, 'a'), std::string(100000, 'b')};
    std::vector<std::thread> writers;
    // Each thread adds only to its own slot, so no lock is needed; the slots are read after both
    // joins.
    std::vector<int> failures(2, 0);
    for (int w = 0; w < 2; ++w) {
        writers.emplace_back([&, w] {
            for (int i = 0; i < 50; ++i)
                failures[w] += saveFile(path, texts[w], SaveSync::No) != FileError::None;
        });
    }
    for (auto &writer : writers)
        writer.join();
    EXPECT_EQ(failures, std::vector<int>(2, 0));
    const auto saved = fileBytes(path);
    // Either writer may finish last, so both texts are right, but only as a whole.
    EXPECT_TRUE(saved == texts[0] || saved == texts[1]);
    EXPECT_EQ(entries(dir.path()), 1u);
}

TEST(SaveStream, PiecesReplaceTheOldFileOnlyAtCommit)
{
    ScratchDir dir;
    const std::string path = dir.write("out.hex", "old");
    // Small pieces, one past the write buffer, and small ones again.
    const std::string pieces[] = {"a", std::string(70000, 'b'), "c", std::string(100, 'd')};
    std::string whole;
    SaveStream stream;
    ASSERT_EQ(stream.create(path), FileError::None);
    for (const std::string &piece : pieces) {
        stream.write(piece);
        whole += piece;
    }
    // Even with more than 70000 bytes written, the final path must still show the old content.
    EXPECT_EQ(fileBytes(path), "old");
    ASSERT_EQ(stream.commit(SaveSync::No), FileError::None);
    EXPECT_FALSE(stream.isOpen());
    EXPECT_EQ(fileBytes(path), whole);
    EXPECT_EQ(entries(dir.path()), 1u);
}

TEST(SaveStream, AStreamDroppedOrNeverCommittedLeavesTheOldFile)
{
    ScratchDir dir;
    const std::string path = dir.write("out.lst", "old");
    {
        // Leaving this block destroys the stream without a commit, which must discard its data
        // just as drop does below.
        SaveStream stream;
        ASSERT_EQ(stream.create(path), FileError::None);
        stream.write("new");
    }
    SaveStream stream;
    ASSERT_EQ(stream.create(path), FileError::None);
    stream.write("new");
    stream.drop();
    // After drop there is nothing left to commit, so the call reports failure and the old file
    // stays.
    EXPECT_EQ(stream.commit(), FileError::WriteFailed);
    EXPECT_EQ(fileBytes(path), "old");
    EXPECT_EQ(entries(dir.path()), 1u);
}

TEST(SaveTextFile, WritesCrLfLineEnds)
{
    ScratchDir dir;
    const std::string path = dir.file("t.map");
    // An empty line gets its own CR LF, and a last line without an end stays without one.
    ASSERT_EQ(saveTextFile(path, "a\nb\n\nc"), FileError::None);
    EXPECT_EQ(fileBytes(path), "a\r\nb\r\n\r\nc");
}
