// What a save does with the file it replaces: the user's right to write it,
// its owner, its other names, and the temporaries a killed save left.
#include "platform/files.h"

#include "tests/support/ordinary_user.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/write_failures.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
using suite_test::fileBytes;
using suite_test::ScratchDir;

namespace fs = std::filesystem;

namespace {

std::set<std::string> names(const fs::path &folder)
{
    std::set<std::string> found;
    for (const auto &entry : fs::directory_iterator(folder))
        found.insert(entry.path().filename().string());
    return found;
}

struct stat statOf(const std::string &path)
{
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info;
}

// A folder anyone may write in, as a shared project folder is.
void openToAll(const ScratchDir &dir) { fs::permissions(dir.path(), fs::perms::all); }

// The save's result as an exit status: 0, or errno.
int saveAsExitStatus(const std::string &path, std::string_view bytes)
{
    return saveFile(path, bytes) == FileError::None ? 0 : errno;
}

// A process number that no process has now.
pid_t endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// A save over a file the user may not write, owned by owner: refused, and
// the file is left as it was.
void expectRefusal(uid_t owner, gid_t group, fs::perms perms)
{
    ScratchDir dir;
    openToAll(dir);
    const std::string path = dir.write("main.asm", "old text\n");
    ASSERT_EQ(::chown(path.c_str(), owner, group), 0);
    fs::permissions(path, perms);
    const ino_t inode = statOf(path).st_ino;

    const suite_test::PieceRun run = suite_test::runAsOrdinaryUser([&] { return saveAsExitStatus(path, "new"); });
    if (!run.ran)
        GTEST_SKIP() << "root's rights cannot be dropped here";
    EXPECT_EQ(run.status, EACCES);
    EXPECT_EQ(fileBytes(path), "old text\n");
    const struct stat after = statOf(path);
    EXPECT_EQ(after.st_ino, inode);
    EXPECT_EQ(after.st_uid, owner);
    EXPECT_EQ(names(dir.path()), std::set<std::string>{"main.asm"});
}

}  // namespace

TEST(SaveRights, AReadOnlyFileIsRefusedAndStaysAsItWas)
{
    const suite_test::OrdinaryUser user = suite_test::ordinaryUser();
    expectRefusal(user.uid, user.gid, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

TEST(SaveRights, AnotherUsersFileInAFolderOpenToAllIsRefusedAndStaysAsItWas)
{
    if (!suite_test::canMakeFilesOfAnotherUser())
        GTEST_SKIP() << "only root can make a file of another user";
    expectRefusal(0, 0, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
}

TEST(SaveRights, AnotherUsersFileThatTheUserMayWriteKeepsItsOwner)
{
    if (!suite_test::canMakeFilesOfAnotherUser())
        GTEST_SKIP() << "only root can make a file of another user";
    ScratchDir dir;
    openToAll(dir);
    const std::string path = dir.write("shared.zpr", "old");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
    const struct stat before = statOf(path);

    const suite_test::PieceRun run = suite_test::runAsOrdinaryUser([&] { return saveAsExitStatus(path, "new text"); });
    if (!run.ran)
        GTEST_SKIP() << "root's rights cannot be dropped here";
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(fileBytes(path), "new text");
    const struct stat after = statOf(path);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(names(dir.path()), std::set<std::string>{"shared.zpr"});
}

TEST(SaveFile, AFileWithOtherNamesKeepsThemAll)
{
    // Saved by its first name, by a second one, and by a symbolic link to
    // one of them: every name shows the new text of the one file.
    for (const char *savedAs : {"a.asm", "b.asm", "link.asm"}) {
        ScratchDir dir;
        const std::string first = dir.write("a.asm", std::string(3000, 'o'));
        fs::create_hard_link(first, dir.path() / "b.asm");
        fs::create_symlink("b.asm", dir.path() / "link.asm");
        fs::permissions(first, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        const struct stat before = statOf(first);

        ASSERT_EQ(saveFile(dir.file(savedAs), "new"), FileError::None) << savedAs;
        for (const char *name : {"a.asm", "b.asm", "link.asm"})
            EXPECT_EQ(fileBytes(dir.file(name)), "new") << savedAs << " read as " << name;
        const struct stat after = statOf(first);
        EXPECT_EQ(after.st_ino, before.st_ino) << savedAs;
        EXPECT_EQ(after.st_nlink, 2u) << savedAs;
        EXPECT_EQ(after.st_mode, before.st_mode) << savedAs;
        EXPECT_TRUE(fs::is_symlink(dir.path() / "link.asm")) << savedAs;
        EXPECT_EQ(names(dir.path()), (std::set<std::string>{"a.asm", "b.asm", "link.asm"})) << savedAs;
    }
}

TEST(SaveFile, AFileWithOtherNamesThatCannotBeWrittenStaysWhole)
{
    // The new text does not fit; then the copy of the old one does not.
    struct Case {
        std::size_t oldSize, newSize;
    };
    for (const Case c : {Case{100, 5000}, Case{5000, 100}}) {
        ScratchDir dir;
        const std::string old(c.oldSize, 'o');
        const std::string first = dir.write("a.asm", old);
        fs::create_hard_link(first, dir.path() / "b.asm");
        FileError saved;
        int reason = 0;
        {
            suite_test::FileSizeLimit limit(1000);
            saved = saveFile(first, std::string(c.newSize, 'n'));
            reason = errno;
        }
        EXPECT_EQ(saved, FileError::WriteFailed) << c.oldSize;
        EXPECT_EQ(reason, EFBIG) << c.oldSize;
        EXPECT_EQ(fileBytes(first), old) << c.oldSize;
        EXPECT_EQ(fileBytes(dir.file("b.asm")), old) << c.oldSize;
        EXPECT_EQ(names(dir.path()), (std::set<std::string>{"a.asm", "b.asm"})) << c.oldSize;
    }
}

TEST(SaveFile, AFileWithOtherNamesGetsItsOldTextBackWhenTheDiskFillsUp)
{
    ScratchDir dir;
    fs::create_directory(dir.path() / "disk");
    suite_test::FullDisk disk(dir.path() / "disk", 1 << 20);
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot();
    const std::string old(4096, 'o');
    const std::string first = dir.write("disk/a.asm", old);
    fs::create_hard_link(first, dir.path() / "disk/b.asm");
    // Room for the new text and the copy of the old one, not for both
    // texts in the file as well.
    disk.fill(40960 + 4096 + 16384);

    EXPECT_EQ(saveFile(first, std::string(40960, 'n')), FileError::WriteFailed);
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(fileBytes(first), old);
    EXPECT_EQ(fileBytes(dir.file("disk/b.asm")), old);
    EXPECT_EQ(names(dir.path() / "disk"), (std::set<std::string>{".filler", "a.asm", "b.asm"}));
}

TEST(SaveFile, TemporariesOfAnEndedSaveGoWithTheNextSaveIntoTheirFolder)
{
    ScratchDir dir;
    const std::string ended = std::to_string(endedProcess());
    const std::string running = std::to_string(::getppid());
    // What a save killed in its middle leaves, and names that only look
    // alike: a running save's temporary, a user's file, a kept old text,
    // a folder.
    const std::string stale[] = {"main.asm." + ended + "-0~", "p.zpr." + ended + "-17~"};
    const std::string kept[] = {"main.asm." + running + "-3~", "notes." + ended + "~", "main.asm.old-" + ended + "-2~",
                                "x." + ended + "-1"};
    for (const std::string &name : stale)
        dir.write(name, "half a file");
    for (const std::string &name : kept)
        dir.write(name, "keep");
    fs::create_directory(dir.path() / ("d." + ended + "-4~"));

    ASSERT_EQ(saveFile(dir.file("other.asm"), "x"), FileError::None);
    std::set<std::string> expected(std::begin(kept), std::end(kept));
    expected.insert({"other.asm", "d." + ended + "-4~"});
    EXPECT_EQ(names(dir.path()), expected);
}
