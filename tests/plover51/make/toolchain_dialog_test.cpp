// The Toolchain / Target Options dialog offscreen: the tree with its fixed
// family node, the targets each tool chain offers and the fallback of a
// target the older tool chain lacks; and its command in the main IDE.

#include "plover51/make/toolchain_target_dialog.h"
#include "plover51/debug/sfr_manager.h"
#include "plover51/shell/accessors.h"
#include "plover51/shell/command_ids.h"

#include "tests/plover51/debug/program_fixture.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace plover51;
using namespace plover51::test;

namespace {

// Texts in display order, so comparing them with an expected list checks the order of the rows as
// well as their content.
QStringList rows(const QListWidget &list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    return texts;
}

// The id must name a QPlainTextEdit inside the dialog, since the result of findChild is used
// without a test. The controls carry numbers as object names, such as "1000".
QString text(const QDialog &dialog, const char *id)
{
    return dialog.findChild<QPlainTextEdit *>(QString::fromLatin1(id))->toPlainText();
}

// Sends a real mouse press and release to the middle of the item. The item must be visible, that
// is, its parent expanded, because the point comes from its drawn rectangle.
void click(QTreeWidget &tree, QTreeWidgetItem *item)
{
    // visualItemRect answers in viewport coordinates, so the viewport takes the event, not the
    // tree around it.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.visualItemRect(item).center());
    // Several rounds, so that work queued by the click, and work queued by that work, is done
    // before the caller looks.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

}  // namespace

// Each row opens a new dialog with a stored tool chain and target, clicks at most one node and
// accepts. The row {0, 2, 1} starts on target 2, moves to the older chain with its two targets and
// must end with tool chain 1 and target 0.
TEST(ToolchainTargetDialog, TheTargetsFollowTheToolChain)
{
    guitest::application();
    const QStringList all{"Quillon51", "VANTOR", "TARNEL"};
    const QStringList older{"Quillon51", "VANTOR"};
    const struct {
        int toolChain;
        int target;
        // The tool chain clicked while the dialog is open: -1 none, 2 the
        // family node.
        int click;
        QStringList targets;
        // Both the list row selected while the dialog is open and the target stored once it is
        // accepted.
        int chosen;
        const char *chainLine;
        const char *targetText;
    } cases[] = {
        {0, 2, -1, all, 2, "C compiler, relative assembler, OMF-51 linker, chip simulator",
         "Norvane board with RAM monitor\n(uses PC serial port)"},
        {1, 1, -1, older, 1, "absolute assembler, chip simulator",
         "Norvane board with ROM monitor (VANTOR EPROM)\n(uses PC serial port)"},
        // The RAM monitor leaves with the older tool chain: the simulator.
        {1, 2, -1, older, 0, "absolute assembler, chip simulator", "8051 Chip Simulator"},
        {0, 2, 1, older, 0, "absolute assembler, chip simulator", "8051 Chip Simulator"},
        {1, 1, 0, all, 1, "Project support", "Norvane board with ROM monitor (VANTOR EPROM)\n(uses PC serial port)"},
        // The family node is never chosen.
        {1, 0, 2, older, 0, "absolute assembler, chip simulator", "8051 Chip Simulator"},
    };
    for (const auto &c : cases) {
        CToolchainTargetDlg dialog;
        dialog.toolChain = c.toolChain;
        dialog.target = c.target;
        QTreeWidget &tree = *dialog.tree();
        // Has to be set up before exec(), which blocks in its own event loop. The handler runs
        // inside that loop and must close the dialog, or exec() would not return.
        guitest::onNextModal([&](QWidget *) {
            QTreeWidgetItem *family = tree.topLevelItem(0);
            if (c.click >= 0)
                click(tree, c.click == 2 ? family : family->child(c.click));
            EXPECT_EQ(rows(*dialog.targetList()), c.targets) << c.toolChain << c.target << c.click;
            EXPECT_EQ(dialog.targetList()->currentRow(), c.chosen) << c.toolChain << c.target << c.click;
            EXPECT_TRUE(text(dialog, "1000").contains(QString::fromLatin1(c.chainLine)))
                << text(dialog, "1000").toStdString();
            EXPECT_TRUE(text(dialog, "1000").startsWith(QStringLiteral("Intel 8051 family\n")));
            EXPECT_EQ(text(dialog, "1001"), QString::fromLatin1(c.targetText));
            EXPECT_TRUE(family->isExpanded());
            // A click on the family node leaves the current tool chain where it was: for {1, 0, 2}
            // the current item is still child 1.
            EXPECT_EQ(tree.currentItem(), family->child(c.click == 0 || c.click == 1 ? c.click : c.toolChain));
            EXPECT_TRUE(tree.currentItem()->isSelected());
            // Button "1" accepts the dialog and so ends exec().
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("1")), Qt::LeftButton);
        });
        ASSERT_EQ(dialog.exec(), QDialog::Accepted);
        // The results are read after exec() returns; the checks inside the handler looked at the
        // controls only.
        const int chain = c.click == 0 || c.click == 1 ? c.click : c.toolChain;
        EXPECT_EQ(dialog.toolChain, chain);
        EXPECT_EQ(dialog.family, 0);
        EXPECT_EQ(dialog.target, c.chosen);
    }
}

// The tree is checked before exec(), so the constructor must have filled it already.
TEST(ToolchainTargetDialog, TheFamilyNodeStaysOpenAndCancelKeepsTheResults)
{
    guitest::application();
    CToolchainTargetDlg dialog;
    dialog.toolChain = 0;
    dialog.target = 2;
    QTreeWidget &tree = *dialog.tree();
    EXPECT_EQ(tree.objectName(), "1109");
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem *family = tree.topLevelItem(0);
    EXPECT_EQ(family->text(0), "Intel 8051");
    // The number stored on a node tells what it is: the second tool chain holds its index 1, the
    // family a value that is no child's index.
    EXPECT_EQ(family->data(0, CToolchainTargetDlg::ItemDataRole).toUInt(), 0x0000FFFFu);
    ASSERT_EQ(family->childCount(), 2);
    EXPECT_EQ(family->child(0)->text(0), "Plover51 v4 toolchain");
    EXPECT_EQ(family->child(1)->text(0), "Plover51 v1-v3 toolchain");
    EXPECT_EQ(family->child(1)->data(0, CToolchainTargetDlg::ItemDataRole).toUInt(), 1u);

    guitest::onNextModal([&](QWidget *) {
        // A double-click and the Left key both collapse an open node in a plain QTreeWidget; here
        // neither may.
        QTest::mouseDClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.visualItemRect(family).center());
        QTest::keyClick(&tree, Qt::Key_Left);
        EXPECT_TRUE(family->isExpanded());
        // Up from the first tool chain lands on the family node and comes back.
        tree.setCurrentItem(family->child(0));
        QTest::keyClick(&tree, Qt::Key_Up);
        // The move back to the tool chain may be queued, so events run before the current item is
        // read.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(tree.currentItem(), family->child(0));
        // Tool chain and target both move away from 0 and 2 before button "2" rejects the dialog,
        // so finding the old values afterwards proves that the choices were dropped.
        click(tree, family->child(1));
        dialog.targetList()->setCurrentRow(1);
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("2")), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(dialog.toolChain, 0);
    EXPECT_EQ(dialog.target, 2);
}

namespace {

using ToolchainCommandTest = ProgramTest;

}  // namespace

// Runs the command as the main window does and follows the result into the application's settings
// and the SFR bar.
TEST_F(ToolchainCommandTest, OkSetsFamilyTargetAndToolChainAndTheSfrBarTakesItsFile)
{
    ASSERT_TRUE(start());
    // A target the older tool chain lacks, so that choosing that chain must also bring the target
    // back to 0.
    app->SetTarget(2);
    ASSERT_EQ(GetToolChain(), 0);
    ASSERT_NE(parts->debugger.sfrBar(), nullptr);
    EXPECT_EQ(parts->debugger.sfrBar()->sfrFile(), GetIncludeDirectory() + "/sfr51.inc");
    const std::string own = scratch.write("own.inc", "ACC data 0E0H\n");
    // Written straight into the settings; the bar is expected to take the file up when the command
    // is accepted.
    app->settings().sfrFile = own;

    guitest::onNextModal([](QWidget *modal) {
        // The cast holds only because the next modal window is the one this command opens.
        auto &dialog = *static_cast<CToolchainTargetDlg *>(modal);
        click(*dialog.tree(), dialog.tree()->topLevelItem(0)->child(1));
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("1")), Qt::LeftButton);
    });
    // Does not return until the handler has closed the dialog.
    ASSERT_TRUE(frame().commands().execute(cmd::ToolchainOptions));
    EXPECT_EQ(GetToolChain(), 1);
    EXPECT_EQ(GetTarget(), 0);
    EXPECT_EQ(GetMicrocontrollerFamily(), 0);
    EXPECT_EQ(parts->debugger.sfrBar()->sfrFile(), own);
    // The file has a single definition, so one entry named ACC shows that it was read, not just
    // its path stored.
    ASSERT_EQ(app->sfrList().size(), 1u);
    EXPECT_EQ(app->sfrList()[0]->name(), "ACC");
}
