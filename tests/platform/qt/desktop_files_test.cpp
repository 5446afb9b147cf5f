// The desktop's files of a program: written where they differ, left alone
// where they match, and a failed write reported.
#include "platform/qt/desktop_files.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace platform;

namespace {

// Identifies a file by its inode number, or gives 0 if it cannot be read. A number that stays the
// same shows that no new file was put in place of the old one.
ino_t inode(const std::string &path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

}  // namespace

TEST(DesktopFiles, TheProgramsPathIsEscapedInsideItsQuotes)
{
    // Inside the quotes a double quote, a backslash, a dollar sign and a backtick each get a
    // backslash in front. A space needs none, as the quotes already hold the path together.
    const struct {
        const char *program;
        const char *exec;
    } cases[] = {
        {"/usr/bin/petrel", R"(Exec="/usr/bin/petrel" %F)"},
        {"/home/a b/petrel", R"(Exec="/home/a b/petrel" %F)"},
        {R"(/x/"q"/p)", R"(Exec="/x/\"q\"/p" %F)"},
        {R"(/x\y/$HOME/`id`)", R"(Exec="/x\\y/\$HOME/\`id\`" %F)"},
    };
    // The placeholder gives way to the escaped path, while %F stays for the desktop to fill in.
    for (const auto &c : cases)
        EXPECT_EQ(desktopEntryText("Exec=\"@PROGRAM@\" %F", QString::fromUtf8(c.program)), QByteArray(c.exec))
            << c.program;
}

TEST(DesktopFiles, OnlyFilesThatDifferAreWritten)
{
    suite_test::ScratchDir data;
    const QString home = QString::fromStdString(data.path().string());
    // The paths are relative to the data folder, which starts out empty, so the folders in between
    // have to be made as well.
    const std::vector<DesktopFile> files = {{"applications/p.desktop", "[Desktop Entry]\n"},
                                            {"mime/packages/p.xml", "<mime-info/>\n"}};
    ASSERT_TRUE(installDesktopFiles(home, files));
    EXPECT_EQ(suite_test::fileBytes(data / "applications/p.desktop"), "[Desktop Entry]\n");
    EXPECT_EQ(suite_test::fileBytes(data / "mime/packages/p.xml"), "<mime-info/>\n");
    const ino_t entry = inode(data / "applications/p.desktop");
    const ino_t mime = inode(data / "mime/packages/p.xml");

    // The second run finds the same bytes in both files and must leave them alone.
    ASSERT_TRUE(installDesktopFiles(home, files));
    EXPECT_EQ(inode(data / "applications/p.desktop"), entry);
    EXPECT_EQ(inode(data / "mime/packages/p.xml"), mime);

    // Shorter, longer and other content is written again.
    for (const char *found : {"[Desktop", "[Desktop Entry]\nName=x\n", "[Desktop Entrz]\n"}) {
        // The three texts are a beginning of the right one, the right one with more after it, and
        // one of equal length with a single letter changed. Comparing sizes or beginnings alone
        // would miss one of them.
        data.write("applications/p.desktop", found);
        ASSERT_TRUE(installDesktopFiles(home, files));
        EXPECT_EQ(suite_test::fileBytes(data / "applications/p.desktop"), "[Desktop Entry]\n") << found;
    }
    // Rewriting one file of the list must not touch another that still matches.
    EXPECT_EQ(inode(data / "mime/packages/p.xml"), mime);
}

TEST(DesktopFiles, AFileThatCannotBeWrittenIsReported)
{
    suite_test::ScratchDir data;
    const QString home = QString::fromStdString(data.path().string());
    data.write("icons", "a file where a folder belongs");
    // A plain file has the name of the folder needed, so that folder cannot be made.
    EXPECT_FALSE(installDesktopFiles(home, {{"icons/p.svg", "<svg/>"}}));
    // Empty content counts as a failure too, and no empty file may be left behind.
    EXPECT_FALSE(installDesktopFiles(home, {{"applications/p.desktop", ""}}));
    EXPECT_FALSE(std::filesystem::exists(data / "applications/p.desktop"));
}
