// The coverage commands: on the Simulator menu's Coverage submenu, Clear
// Counts and the report through its save dialog, offscreen.
#include "views_test_support.h"

#include "petrel/shell/command_ids.h"
#include "tests/support/locked_path.h"

#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>

namespace petrel::test {
namespace {

using Coverage = PetrelViewsTest;

// The submenu of a menu of the menu bar, by their texts.
QMenu *submenu(QMainWindow &window, const QString &menu, const QString &sub)
{
    for (QAction *top : window.menuBar()->actions())
        if (top->text() == menu && top->menu() != nullptr)
            for (QAction *item : top->menu()->actions())
                if (item->text() == sub)
                    return item->menu();
    return nullptr;
}

TEST_F(Coverage, TheSimulatorMenuHoldsTheCoverageCommands)
{
    startWithViews();
    QMenu *coverage = submenu(*app->MainFrame(), "&Simulator", "Co&verage");
    ASSERT_NE(coverage, nullptr);
    // Its key is its own on the Simulator menu: Alt+S, V opens it.
    QMenu *simulator = nullptr;
    for (QAction *top : app->MainFrame()->menuBar()->actions())
        if (top->text() == "&Simulator")
            simulator = top->menu();
    ASSERT_NE(simulator, nullptr);
    for (QAction *item : simulator->actions()) {
        if (item->menu() != coverage) {
            EXPECT_FALSE(item->text().contains(QStringLiteral("&V"), Qt::CaseInsensitive)) << item->text().toStdString();
        }
    }
    const QList<QAction *> items = coverage->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0], app->Commands().action(command::ToggleCoverage));
    EXPECT_EQ(items[1], app->Commands().action(command::ClearCoverage));
    EXPECT_EQ(items[2], app->Commands().action(command::CoverageReport));
    app->Commands().update();
    for (QAction *item : items)
        EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
    EXPECT_TRUE(items[0]->isCheckable());
    EXPECT_FALSE(items[0]->isChecked());
    items[0]->trigger();
    app->Commands().update();
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_EQ(app->GetProfile().GetInt("Settings", "CoverageState", 0), 1);
}

TEST_F(Coverage, TheReportGoesToTheChosenFileAndClearingEmptiesIt)
{
    startWithViews();
    CSimulator &sim = app->Simulator();
    sim.ClearCode();
    const std::uint8_t code[] = {0x00, 0x00, 0x80, 0xFE};  // NOP; NOP; SJMP $
    for (int a = 0; a < 4; ++a)
        sim.StoreCode(a, code[a], a, -1);
    sim.Start();
    for (int step = 0; step < 4; ++step)
        sim.StepInto();

    const auto saveAs = [this](const std::string &name) {
        guitest::onNextModal([named = QString::fromStdString(path(name))](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->defaultSuffix(), "REP");
            dialog->selectFile(named);
            static_cast<QDialog *>(dialog)->accept();
        });
    };
    // The same, answering the overwrite question.
    const auto overwrite = [this](const std::string &name) {
        guitest::onNextModal([named = QString::fromStdString(path(name))](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->selectFile(named);
            guitest::onNextModal([](QWidget *question) {
                auto *box = qobject_cast<QMessageBox *>(question);
                ASSERT_NE(box, nullptr);
                box->button(QMessageBox::Yes)->click();
            });
            static_cast<QDialog *>(dialog)->accept();
        });
    };
    const std::string header =
        "Coverage report\r\n\r\nAddress   Execution Count\r\n-------------------------------\r\n";
    saveAs("run.rep");
    ASSERT_TRUE(app->Commands().execute(command::CoverageReport));
    EXPECT_EQ(suite_test::fileBytes(path("run.rep")),
              header + "     0          1\r\n     1          1\r\n     2          2\r\n");

    ASSERT_TRUE(app->Commands().execute(command::ClearCoverage));
    saveAs("cleared");
    ASSERT_TRUE(app->Commands().execute(command::CoverageReport));
    EXPECT_EQ(suite_test::fileBytes(path("cleared.REP")), header);
    EXPECT_TRUE(prompter.asked().empty());

    // A report over a file with a second name keeps that link: both names
    // read the new report.
    std::filesystem::create_hard_link(path("run.rep"), path("kept.rep"));
    overwrite("run.rep");
    ASSERT_TRUE(app->Commands().execute(command::CoverageReport));
    EXPECT_EQ(suite_test::fileBytes(path("run.rep")), header);
    EXPECT_EQ(suite_test::fileBytes(path("kept.rep")), header);

    // A report that cannot be written leaves the old one as it was.
    std::filesystem::create_directories(path("locked"));
    ScratchDir::writeFile(path("locked/old.rep"), "old");
    saveAs("locked/old.rep");  // the dialog cannot see it there: no overwrite question
    {
        suite_test::LockedPath locked(path("locked"));
        ASSERT_TRUE(app->Commands().execute(command::CoverageReport));
    }
    EXPECT_EQ(prompter.messageTexts(), std::vector<std::string>{"Unable to open file to save report into.\nPermission denied"});
    EXPECT_EQ(suite_test::fileBytes(path("locked/old.rep")), "old");
}

}  // namespace
}  // namespace petrel::test
