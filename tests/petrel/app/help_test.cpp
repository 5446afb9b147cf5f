// The stand-alone IDE's help on the installed manual: Help Topics opens the
// contents, F1 in a source the entry of the word at the caret and F1 in
// another window that window's page, Shift+F1 and a click the page of the
// window clicked, and the Connection dialog's Help button its page. Every
// menu command the manual's pages of the stand-alone IDE name is in its
// menus.
#include "petrel/editor/qt/editor_view.h"
#include "petrel/link/qt/board_link_plugin.h"
#include "petrel/link/qt/connection_dialog.h"
#include "petrel/shell/command_ids.h"
#include "petrel/shell/qt/petrel_help.h"
#include "petrel/views/qt/chip_views.h"
#include "petrel/views/qt/views_test_support.h"
#include "platform/qt/help_window.h"
#include "platform/qt/manual_menu_paths.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QWhatsThis>

namespace petrel::test {
namespace {

// Starts the IDE with its views and a board link for each test. The tests run a command and then
// read the target of the help window.
class PetrelHelpTest : public PetrelViewsTest {
protected:
    void SetUp() override
    {
        PetrelViewsTest::SetUp();
        startWithViews();
        board.emplace(*app);
        app->SetBoardLink(&*board);
    }
    void TearDown() override
    {
        // The board link was built on the application, so it goes before the base class tears
        // down.
        board.reset();
        PetrelViewsTest::TearDown();
    }

    platform::ProgramHelp &help() { return PetrelHelp(*app); }
    // Gives an empty string while no help window exists, so a help command that opened nothing
    // fails the comparison instead of using a null pointer.
    QString shown()
    { return help().window() != nullptr ? help().window()->currentTarget() : QString();
    }
    bool run(int command)
    {
        // Brings the commands up to date with what the test has just changed, such as the active
        // window, before one is executed.
        app->Commands().update();
        return app->Commands().execute(command);
    }
    // F1 with the caret at a column of a line of the source.
    std::string f1(CEditorView &view, int line, int column)
    {
        // TextPosition takes the column first, the reverse of this helper's parameters. The click
        // begins a mouse selection, which has to be ended so that only the caret remains.
        view.editor().click(TextPosition{column, line}, false);
        view.editor().endMouseSelection();
        EXPECT_TRUE(run(command::Help));
        return shown().toStdString();
    }

    std::optional<BoardLinkPlugin> board;
};

TEST_F(PetrelHelpTest, HelpTopicsOpensTheContents)
{
    ASSERT_TRUE(run(command::HelpTopics));
    ASSERT_NE(help().window(), nullptr);
    EXPECT_EQ(shown(), QStringLiteral("index.html"));
    EXPECT_EQ(help().window()->windowTitle(), QStringLiteral("Petrel Help - Contents"));
    EXPECT_TRUE(prompter.messageTexts().empty());
}

TEST_F(PetrelHelpTest, F1OpensTheEntryOfTheWordAtTheCaretOrThePageOfTheActiveWindow)
{
    const std::string source = path("help.a51");
    ScratchDir::writeFile(source, " DATAORG 30H\r\n CALL WAIT\r\n SETB P1.3\r\n\r\n");
    ASSERT_NE(app->OpenSourceFile(QString::fromStdString(source)), nullptr);
    auto *view = qobject_cast<CEditorView *>(frames().last()->View());
    ASSERT_NE(view, nullptr);
    area().setActiveSubWindow(frames().last());
    EXPECT_EQ(f1(*view, 0, 3), "petrel-assembler.html#kw-dataorg");
    EXPECT_EQ(f1(*view, 1, 2), "petrel-assembler.html#kw-call");
    EXPECT_EQ(f1(*view, 2, 2), "isa-setb.html#kw-setb");
    // Column 8 is the dot in P1.3, so the word looked up includes the bit number and is not cut to
    // P1. The empty line below has no word and leads to the contents.
    EXPECT_EQ(f1(*view, 2, 8), "sfr-petrel.html#kw-p1.3");
    EXPECT_EQ(f1(*view, 3, 0), "index.html");

    // The new view becomes the active window, so F1 no longer looks at the source's caret.
    ASSERT_NE(open<CRegisterView>("Register"), nullptr);
    ASSERT_TRUE(run(command::Help));
    EXPECT_EQ(shown(), QStringLiteral("petrel-simulator.html#register-and-port-views"));
    EXPECT_TRUE(prompter.messageTexts().empty());
}

TEST_F(PetrelHelpTest, ShiftF1ThenAClickOpensThePageOfTheWindowClicked)
{
    auto *memory = open<CIramView>("IRAM");
    ASSERT_NE(memory, nullptr);
    ASSERT_TRUE(run(command::ContextHelp));
    EXPECT_TRUE(help().inContextHelp());
    // The click lands on the viewport, a child of the view, and must still find the view's page.
    // It also ends the context help mode.
    QTest::mouseClick(memory->viewport(), Qt::LeftButton);
    EXPECT_FALSE(help().inContextHelp());
    EXPECT_EQ(shown(), QStringLiteral("petrel-simulator.html#memory-views"));
}

TEST_F(PetrelHelpTest, TheConnectionDialogsHelpOpensItsPage)
{
    QString seen;
    QWidget *parentThen = nullptr;
    // Set up before the command, which returns only once the modal dialog has closed. The target
    // and the parent are therefore taken inside, while the dialog is still open.
    guitest::onNextModal([&](QWidget *dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("1083")), Qt::LeftButton);
        seen = shown();
        // A modal dialog blocks the other windows except its own children, so a help window
        // without a parent could not be used beside it.
        parentThen = help().window() != nullptr ? help().window()->parentWidget() : nullptr;
        static_cast<QDialog *>(dialog)->reject();
    });
    ASSERT_TRUE(run(command::MonitorStart));
    EXPECT_EQ(seen, QStringLiteral("petrel-board.html#the-connection-dialog"));
    EXPECT_NE(parentThen, nullptr);
}

TEST_F(PetrelHelpTest, TheRightButtonInTheConnectionDialogShowsThePopUpHelpOfTheControl)
{
    CConnectionDlg dialog(app->GetProfile());
    dialog.show();
    auto *rates = dialog.findChild<QComboBox *>(QStringLiteral("1003"));
    ASSERT_NE(rates, nullptr);
    const QPoint point = rates->geometry().center();
    // The event goes to the dialog and not to the combo box, so the dialog has to find the control
    // from the point.
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, dialog.mapToGlobal(point));
    QCoreApplication::sendEvent(&dialog, &event);
    QWidget *popup = nullptr;
    // The pop-up belongs to a private class of Qt, so it can only be recognised by its class name
    // among the top-level widgets.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && qstrcmp(widget->metaObject()->className(), "QWhatsThat") == 0)
            popup = widget;
    EXPECT_NE(popup, nullptr);
    QWhatsThis::hideText();
    for (const char *control : {"1085", "device", "1003", "1084", "1086", "1083"})
        EXPECT_FALSE(dialog.findChild<QWidget *>(QString::fromLatin1(control))->whatsThis().isEmpty()) << control;
}

TEST_F(PetrelHelpTest, EveryMenuCommandTheManualNamesIsInTheMenus)
{
    app->Commands().update();
    const std::set<std::string> menus = guitest::MenuPaths(*app->MainFrame()->menuBar());
    // A path known to exist shows that the menus were really collected, before the manual is
    // compared with them.
    ASSERT_TRUE(menus.count("Simulator > Coverage > Report"));
    std::size_t named = 0;
    for (const char *name : {"petrel.md", "petrel-simulator.md", "petrel-board.md", "petrel-assembler.md"}) {
        QFile page(QString::fromStdString(std::string(SUITE_SOURCE_DIR) + "/docs/manual/" + name));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << name;
        for (const std::string &path : guitest::ManualMenuPaths(QString::fromUtf8(page.readAll()), menus)) {
            EXPECT_TRUE(menus.count(path)) << name << " names " << path;
            ++named;
        }
    }
    // Without a minimum, the test would also pass if no menu path were recognised in the pages.
    EXPECT_GT(named, 20u);
}

}  // namespace
}  // namespace petrel::test
