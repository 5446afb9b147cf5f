// The Choose Directory dialog and its drive list, offscreen.
#include "petrel/find/qt/find_in_files_dialog.h"
#include "petrel/find/qt/image_combo_box.h"
#include "petrel/shell/qt/app_test_support.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>

namespace petrel::test {
namespace {

using ChooseDirectory = PetrelAppTest;

// The names of the direct children only, in the order the tree shows them.
QStringList texts(const QTreeWidgetItem *item)
{
    QStringList list;
    for (int i = 0; i < item->childCount(); ++i)
        list << item->child(i)->text(0);
    return list;
}

TEST_F(ChooseDirectory, TheTreeShowsThePathAndTheFoldersBelowIt)
{
    // All four are made as folders, "file.a51" too: the list goes by what an entry is, not by its
    // name. The real file plain.a51 must not appear.
    for (const char *name : {"src/Zeta", "src/alpha", "src/beta", "src/file.a51"})
        std::filesystem::create_directories(path(name));
    ScratchDir::writeFile(path("src/plain.a51"), "x");
    const std::string src = path("src");
    CChooseDirDlg dialog(src + "/");
    QTreeWidget *tree = dialog.Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "/");
    QTreeWidgetItem *last = tree->currentItem();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->text(0), "src/");
    // Sorted without regard to case; by character codes "Zeta" would come first.
    EXPECT_EQ(texts(last), (QStringList{"alpha/", "beta/", "file.a51/", "Zeta/"}));
    // The slash given at the end of the path is not shown in the edit field.
    EXPECT_EQ(dialog.findChild<QLineEdit *>("1014")->text().toStdString(), src);

    // A double click opens the folder.
    emit tree->itemDoubleClicked(last->child(1), 0);
    // Child 1 is "beta/". From here on the current item is asked for anew, as opening a folder may
    // replace the tree's items.
    EXPECT_EQ(dialog.Path(), src + "/beta");
    EXPECT_EQ(tree->currentItem()->text(0), "beta/");
    EXPECT_EQ(tree->currentItem()->childCount(), 0);
    // And up again.
    emit tree->itemDoubleClicked(tree->currentItem()->parent()->parent(), 0);
    // Two levels above "beta/" is the test's own folder, the parent of "src/".
    EXPECT_EQ(dialog.Path(), folder.path().string());
    // A folder that is gone shows its path alone.
    dialog.FillTree(path("gone"));
    EXPECT_EQ(tree->currentItem()->childCount(), 0);
}

TEST_F(ChooseDirectory, DotsInFindInFilesPutTheChosenFolderOnTop)
{
    start();
    CFindInFilesDlg dialog(app->GetProfile(), "x", "/");
    // Has to be set before the click below, which opens the chooser as a modal dialog and returns
    // only when it is closed.
    guitest::onNextModal([this](QWidget *modal) {
        auto *chooser = static_cast<CChooseDirDlg *>(modal);
        chooser->FillTree(folder.path().string());
        chooser->findChild<QPushButton *>("1")->click();
    });
    dialog.findChild<QPushButton *>("1012")->click();
    auto *folders = dialog.findChild<QComboBox *>("1010");
    EXPECT_EQ(folders->itemText(0).toStdString(), folder.path().string());
    EXPECT_EQ(dialog.Folder(), folder.path().string());
}

TEST(ImageComboBox, ItemsKeepTextAndImageAndDrawInTheirColours)
{
    guitest::application();
    CImageComboBox combo;
    QPixmap image(16, 9);
    image.fill(Qt::red);
    combo.SetImageList({image});
    EXPECT_EQ(combo.AddItem("a:", 0), 0);
    // A negative image index is taken as no image at all.
    EXPECT_EQ(combo.AddItem("c:", -4), 1);
    EXPECT_EQ(combo.GetItemImage(1), CImageComboBox::kNoImage);
    EXPECT_EQ(combo.GetItemText(1), "c:");
    EXPECT_EQ(combo.GetItemText(2), "");
    EXPECT_EQ(combo.GetItemText(-1), "");

    // Filled with black before each drawing, so a spot the item leaves unpainted can't pass for
    // its background.
    QImage canvas(100, 20, QImage::Format_RGB32);
    // The painter ends with the lambda, before the pixels are read.
    auto draw = [&](int index, bool highlighted, bool enabled) {
        canvas.fill(Qt::black);
        QPainter painter(&canvas);
        combo.DrawItem(painter, QRect(0, 0, 100, 20), index, highlighted, enabled);
    };
    draw(0, false, true);
    EXPECT_EQ(canvas.pixelColor(1, 1), QColor(Qt::white));
    // The image is 16 by 9 in a row 20 high, so it starts at y = (20 - 9) / 2 = 5 and covers rows
    // 5 to 13, row 10 among them.
    EXPECT_EQ(canvas.pixelColor(5, 10), QColor(Qt::red));  // the image 5 in, centred
    EXPECT_EQ(canvas.pixelColor(4, 10), QColor(Qt::white));
    draw(0, true, true);
    EXPECT_EQ(canvas.pixelColor(1, 1), QColor(0, 0, 128));
    // Item 1 has no image, so the spot where one would begin shows the grey of a disabled item.
    draw(1, false, false);
    EXPECT_EQ(canvas.pixelColor(1, 1), QColor(192, 192, 192));
    EXPECT_EQ(canvas.pixelColor(5, 10), QColor(192, 192, 192));  // no image
}

}  // namespace
}  // namespace petrel::test
