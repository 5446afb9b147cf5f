// The shell's file reads and saves.
#include "petrel/shell/data_file.h"

#include "petrel/shell/scratch_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace petrel {
namespace {

using test::ScratchFolder;

TEST(PetrelDataFile, ASaveReplacesTheFileWholeAndKeepsItsPermissions)
{
    ScratchFolder folder;
    const std::string path = folder / "DEFAULT.WSP";
    ScratchFolder::write(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(SaveDataFile(path, std::string("new\0bytes", 9)));
    EXPECT_EQ(ScratchFolder::read(path), std::string("new\0bytes", 9));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // Nothing but the file is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(PetrelDataFile, AFailedSaveLeavesTheOldFile)
{
    ScratchFolder folder;
    EXPECT_FALSE(SaveDataFile(folder / "missing/RADIX.DAT", "x"));
    // A folder in the file's place cannot be replaced by a file.
    std::filesystem::create_directory(folder / "RADIX.DAT");
    EXPECT_FALSE(SaveDataFile(folder / "RADIX.DAT", "x"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "RADIX.DAT"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(PetrelDataFile, ReadsTheHeadOfRegularFilesOnly)
{
    ScratchFolder folder;
    ScratchFolder::write(folder / "a", "0123456789");
    EXPECT_EQ(ReadFileHead(folder / "a", 4), "0123");
    EXPECT_EQ(ReadFileHead(folder / "a", 100), "0123456789");
    EXPECT_FALSE(ReadFileHead(folder / "missing", 4).has_value());
    EXPECT_FALSE(ReadFileHead(folder.path(), 4).has_value());
    // A FIFO is refused at once, not waited on.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    EXPECT_FALSE(ReadFileHead(folder / "fifo", 4).has_value());
}

}  // namespace
}  // namespace petrel
