/*
 * Drives a modal folder picker from inside: GetDlgSelDirPath blocks while its dialog is open, so a
 * callback is queued with onNextModal first, and it sets the folder and closes the dialog. The
 * tests then compare the returned path, the caption the callback saw and the caller's buffer. A
 * callback has to be queued before each GetDlgSelDirPath call, or nothing would close the dialog.
 */
#include "interfaces/optboxutil/optboxutil.h"
#include "platform/qt/gui_test_support.h"
#include "tests/support/scratch_dir.h"

#include <QFileDialog>
#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Chooses folder in the next folder dialog; gives the dialog's caption.
void chooseFolderNext(const fs::path &folder, bool accept, QString *caption)
{
    guitest::onNextModal([folder, accept, caption](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        *caption = dialog->windowTitle();
        dialog->setDirectory(QString::fromStdString(folder.string()));
        // QFileDialog declares accept() protected, so the call goes through the public one of
        // QDialog; being virtual, it still runs the QFileDialog version.
        if (accept)
            static_cast<QDialog *>(dialog)->accept();
        else
            dialog->reject();
    });
}

class FolderDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        guitest::application();
        fs::create_directories(dir_);
    }
    // scratch_ must stay declared before dir_, which is initialised from its path.
    suite_test::ScratchDir scratch_;
    const fs::path dir_ = scratch_.path() / "Include";
};

}  // namespace

TEST_F(FolderDialog, ChosenFolderEndsInASlashUnderTheTitleSet)
{
    SetDlgSelDirTitle("Select Asm Include Directory");
    QString caption;
    chooseFolderNext(dir_, true, &caption);
    char path[1024] = "unchanged";
    ASSERT_TRUE(GetDlgSelDirPath(path, sizeof path));
    EXPECT_EQ(std::string(path), dir_.string() + "/");
    EXPECT_EQ(caption, "Select Asm Include Directory");

    // Null keeps the title.
    SetDlgSelDirTitle(nullptr);
    chooseFolderNext(dir_, true, &caption);
    ASSERT_TRUE(GetDlgSelDirPath(path, sizeof path));
    EXPECT_EQ(caption, "Select Asm Include Directory");
}

TEST_F(FolderDialog, CancelAndShortBuffersGiveNothing)
{
    QString caption;
    chooseFolderNext(dir_, false, &caption);
    char path[1024] = "unchanged";
    EXPECT_FALSE(GetDlgSelDirPath(path, sizeof path));
    EXPECT_STREQ(path, "unchanged");

    // The folder and its slash need one more byte than the buffer holds.
    chooseFolderNext(dir_, true, &caption);
    // A folder of n characters takes n + 2 bytes with its slash and the terminating null; n + 1
    // are offered.
    EXPECT_FALSE(GetDlgSelDirPath(path, dir_.string().size() + 1));
    EXPECT_STREQ(path, "unchanged");
}
