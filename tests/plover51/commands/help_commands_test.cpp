// The main IDE's help on the installed manual: Help Topics and MCS-51
// Overview open their pages, F1 in a source the entry of the word at the
// caret (the index for another word, the contents on an empty line or
// without a source), and F1 or Help in a dialog the dialog's page, in a
// help window that stays usable beside the modal dialog. A Help Directory
// without the manual is reported. Every menu command the manual names is in
// the menus.
#include "platform/help_catalog.h"
#include "platform/qt/help_window.h"
#include "platform/qt/program_help.h"
#include "plover51/shell/ide_help.h"

#include "commands_fixture.h"
#include "platform/qt/gui_test_support.h"
#include "platform/qt/manual_menu_paths.h"
#include "platform/qt/property_sheet.h"

#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>

namespace plover51::test {
namespace {

class HelpCommandsTest : public CommandsTest {
protected:
    void SetUp() override
    {
        CommandsTest::SetUp();
        app->settings().helpDirectory = (std::filesystem::path(SUITE_BINARY_DIR) / "Documents").string();
    }

    platform::HelpWindow *window() const { return IdeHelp()->window(); }
    QString shown() const { return window() != nullptr ? window()->currentTarget() : QString(); }

    // F1 at a place of a source.
    QString f1(ZSourceView *view, int line, int column)
    {
        view->setCursorPosition(line, column);
        view->setFocus();
        EXPECT_TRUE(frame().commands().execute(cmd::KeywordHelp));
        return shown();
    }

    // What a key or click in the next modal dialog opens, and the help
    // window's parent then; the dialog is closed after.
    struct InDialog {
        QString shown;
        QWidget *helpParent = nullptr;
        QWidget *dialog = nullptr;
    };
    InDialog inNextDialog(int command, const std::function<void(QWidget &)> &act)
    {
        InDialog seen;
        guitest::onNextModal([&](QWidget *modal) {
            act(*modal);
            seen.shown = shown();
            seen.helpParent = window() != nullptr ? window()->parentWidget() : nullptr;
            seen.dialog = modal;
            static_cast<QDialog *>(modal)->reject();
        });
        EXPECT_TRUE(frame().commands().execute(command));
        return seen;
    }
};

TEST_F(HelpCommandsTest, HelpTopicsAndMcs51OverviewOpenTheirPages)
{
    ASSERT_TRUE(frame().commands().execute(cmd::HelpTopics));
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(shown(), QStringLiteral("index.html"));
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("Plover51 Help - Contents"));
    ASSERT_TRUE(frame().commands().execute(cmd::Mcs51Overview));
    EXPECT_EQ(shown(), QStringLiteral("mcs51-overview.html"));
    EXPECT_TRUE(window()->browser()->toPlainText().startsWith(QStringLiteral("MCS-51 Overview")));
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(HelpCommandsTest, F1InASourceOpensTheEntryOfTheWordAtTheCaret)
{
    ZSourceDoc *source = open(file("a.asm", "\tmov\ta,r0\n\n\tdbit\t4\n\tsetb\tea\n\tljmp\tsomewhere\n"));
    ZSourceView *view = viewOf(source);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(f1(view, 0, 2), QStringLiteral("isa-mov.html#kw-mov"));
    EXPECT_EQ(f1(view, 2, 3), QStringLiteral("relocatable-assembler.html#kw-dbit"));
    EXPECT_EQ(f1(view, 3, 7), QStringLiteral("sfr-8052.html#kw-ea"));
    EXPECT_EQ(window()->findChild<QTabWidget *>(QStringLiteral("helpTabs"))->currentIndex(),
              platform::HelpWindow::ContentsTab);
    // A word without an entry: the index at the word.
    f1(view, 4, 8);
    EXPECT_EQ(window()->findChild<QTabWidget *>(QStringLiteral("helpTabs"))->currentIndex(),
              platform::HelpWindow::IndexTab);
    EXPECT_EQ(window()->findChild<QLineEdit *>(QStringLiteral("helpIndexWord"))->text(), QStringLiteral("somewhere"));
    EXPECT_EQ(f1(view, 1, 0), QStringLiteral("index.html"));
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(HelpCommandsTest, F1WithoutASourceOpensTheContents)
{
    ASSERT_EQ(ActiveSourceView(), nullptr);
    ASSERT_TRUE(frame().commands().execute(cmd::KeywordHelp));
    EXPECT_EQ(shown(), QStringLiteral("index.html"));
}

TEST_F(HelpCommandsTest, HelpAndF1InADialogOpenItsPageBesideIt)
{
    const InDialog button = inNextDialog(cmd::NewProject, [](QWidget &dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("57670")), Qt::LeftButton);
    });
    EXPECT_EQ(button.shown, QStringLiteral("projects.html#the-new-project-dialog"));
    // Lent to the modal dialog, so that it can be read and scrolled.
    EXPECT_EQ(button.helpParent, button.dialog);
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->parentWidget(), nullptr);

    const InDialog key = inNextDialog(cmd::EditorOptions, [](QWidget &dialog) {
        QWidget *focus = dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog;
        QTest::keyClick(focus, Qt::Key_F1);
    });
    EXPECT_EQ(key.shown, QStringLiteral("editor.html#editor-options"));

    // The option sheet's pages have pages of their own.
    const InDialog linker = inNextDialog(cmd::SingleFileAssemblyOptions, [](QWidget &dialog) {
        auto &sheet = static_cast<platform::PropertySheet &>(dialog);
        ASSERT_TRUE(sheet.setCurrentPage(1));
        QTest::keyClick(sheet.currentPage()->findChild<QLineEdit *>(), Qt::Key_F1);
    });
    EXPECT_EQ(linker.shown, QStringLiteral("linker.html#linker-options"));

    // A folder chooser opens the page of what it chooses.
    const InDialog folder = inNextDialog(cmd::WorkDirectory, [](QWidget &dialog) {
        QWidget *focus = dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog;
        QTest::keyClick(focus, Qt::Key_F1);
    });
    EXPECT_EQ(folder.shown, QStringLiteral("settings.html#the-main-ides-folders"));
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(HelpCommandsTest, AHelpDirectoryWithoutTheManualIsReported)
{
    app->settings().helpDirectory = scratch / "nowhere";
    ASSERT_TRUE(frame().commands().execute(cmd::HelpTopics));
    EXPECT_EQ(window(), nullptr);
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_EQ(boxTexts()[0].rfind("The manual cannot be opened.\n" + (scratch / "nowhere/manual/catalog.txt"), 0), 0u)
        << boxTexts()[0];
}

TEST_F(HelpCommandsTest, EveryMenuCommandTheManualNamesIsInTheMenus)
{
    const std::set<std::string> menus = guitest::MenuPaths(*frame().menuBar());
    ASSERT_TRUE(menus.count("Options > Environment > Work Directory"));
    std::size_t named = 0;
    // The stand-alone IDE's pages name its own menus.
    for (const auto &entry : std::filesystem::directory_iterator(std::filesystem::path(SUITE_SOURCE_DIR) / "docs/manual")) {
        if (entry.path().extension() != ".md" || entry.path().filename().string().rfind("petrel", 0) == 0)
            continue;
        QFile page(QString::fromStdString(entry.path().string()));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << entry.path();
        for (const std::string &path : guitest::ManualMenuPaths(QString::fromUtf8(page.readAll()), menus)) {
            EXPECT_TRUE(menus.count(path)) << entry.path().filename() << " names " << path;
            ++named;
        }
    }
    EXPECT_GT(named, 50u);
}

}  // namespace
}  // namespace plover51::test
