// A program's help on a small manual: topics, keywords and the index open
// the right page in the one help window; F1 in a dialog and a click in the
// context-help mode open the page of the window; a help window opened from
// a modal dialog stays usable and outlives the dialog; a missing manual is
// reported.
#include "platform/qt/help_window.h"
#include "platform/qt/program_help.h"

#include "gui_test_support.h"
#include "tests/support/scratch_dir.h"

#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

#include <fstream>

namespace platform {
namespace {

// A dialog class of its own: the setup names it.
using NewThingDialog = QInputDialog;

// The stream is a temporary that closes at the end of the statement, so the file is complete on
// return. The folder must exist already, as opening a stream creates none.
void write(const std::filesystem::path &path, const std::string &text) { std::ofstream(path) << text; }

// The heading carries the id "top", which the catalog's "#top" targets point to. Title and body go
// in as they are, so they must be valid HTML.
std::string page(const std::string &title, const std::string &body)
{
    return "<html><head><title>" + title + "</title></head><body><h1 id=\"top\">" + title + "</h1>" + body +
        "</body></html>";
}

// Writes a manual of two pages and a catalog into a scratch folder, then builds the help on it. No
// window exists until a test asks for a page.
class ProgramHelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        guitest::application();
        const auto folder = scratch.path() / "manual";
        std::filesystem::create_directories(folder);
        write(folder / "index.html", page("Contents", "<p><a href=\"things.html\">Things</a></p>"));
        write(folder / "things.html", page("Things", "<h2 id=\"new-thing\">New thing</h2><p>Make one.</p>"
                                                     "<p><a id=\"kw-org\"></a>ORG sets the address.</p>"));
        HelpCatalog catalog;
        catalog.contents = {{1, "index.html", "Contents"}, {1, "things.html", "Things"},
                            {2, "things.html#new-thing", "New thing"}};
        // The two entries differ in their last field. In the keyword test ORG, with true, opens at
        // once from "org", while "new:" leads to the index with "New thing" selected.
        catalog.index = {{"New thing", "things.html#new-thing", "Things", false},
                         {"ORG", "things.html#kw-org", "Things", true}};
        catalog.sections = {{"things.html#new-thing", "Things: New thing", "Make one."}};
        // Each target here matches a page or an id written above. A page or anchor added to the
        // manual needs its line here as well.
        catalog.targets = {"index.html", "index.html#top", "things.html", "things.html#kw-org",
                           "things.html#new-thing", "things.html#top"};
        write(folder / "catalog.txt", catalog.serialize());
        manual = QString::fromStdString(folder.string());
        // The folder is given as a function that reads the member when called, so a test can still
        // point the help elsewhere after SetUp.
        help = std::make_unique<ProgramHelp>(ProgramHelp::Setup{
            QStringLiteral("Test Help"),
            {"things.html"},
            {{"QInputDialog", "things.html#new-thing"}, {"orgSheet", "things.html#kw-org"}},
            [this] { return manual; },
            [this](const QString &text) { reports.push_back(text); }});
        // The F1 test wires up no key itself and relies on this call.
        help->watchDialogs();
    }

    // Empty while no help window has been made.
    QString shown() const { return help->window() ? help->window()->currentTarget() : QString(); }
    // Needs a help window, so show something first. Gives null if the window has no child of that
    // type and name.
    template <class T> T *part(const char *name) const { return help->window()->findChild<T *>(name); }

    suite_test::ScratchDir scratch;
    QString manual;
    std::vector<QString> reports;
    // Declared last and so destroyed first, while the members its callbacks reach through this are
    // still there.
    std::unique_ptr<ProgramHelp> help;
};

TEST_F(ProgramHelpTest, ATopicOpensItsPageInTheOneWindow)
{
    ASSERT_TRUE(help->showTopic(QStringLiteral("things.html#new-thing")));
    HelpWindow *window = help->window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(shown(), QStringLiteral("things.html#new-thing"));
    // The title names the page, not the section: "Things", although the topic is "New thing".
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Test Help - Things"));
    ASSERT_NE(part<QTreeWidget>("helpContents"), nullptr);
    ASSERT_NE(part<QTreeWidget>("helpContents")->currentItem(), nullptr);
    EXPECT_EQ(part<QTreeWidget>("helpContents")->currentItem()->text(0), QStringLiteral("New thing"));

    // An empty topic stands for the contents page. The window from the first call is used again.
    ASSERT_TRUE(help->showTopic(QString()));
    EXPECT_EQ(help->window(), window);
    EXPECT_EQ(shown(), QStringLiteral("index.html"));
    EXPECT_TRUE(window->browser()->toPlainText().startsWith(QStringLiteral("Contents")));
    // A topic the manual lacks shows the contents.
    EXPECT_FALSE(window->showTarget(QStringLiteral("gone.html")));
    EXPECT_EQ(shown(), QStringLiteral("index.html"));
}

TEST_F(ProgramHelpTest, AKeywordOpensItsEntryAndAnyOtherWordTheIndexAtIt)
{
    // Case does not matter: the index holds "ORG".
    ASSERT_TRUE(help->showKeyword(QStringLiteral("org")));
    EXPECT_EQ(shown(), QStringLiteral("things.html#kw-org"));

    // The colon is dropped, and "new" is no full entry, so the index tab opens with the first
    // match selected.
    ASSERT_TRUE(help->showKeyword(QStringLiteral("new:")));
    EXPECT_EQ(part<QTabWidget>("helpTabs")->currentIndex(), HelpWindow::IndexTab);
    EXPECT_EQ(part<QLineEdit>("helpIndexWord")->text(), QStringLiteral("new"));
    QTreeWidget *index = part<QTreeWidget>("helpIndex");
    ASSERT_NE(index->currentItem(), nullptr);
    EXPECT_EQ(index->currentItem()->text(0), QStringLiteral("New thing"));
    // Emits the tree's own signal in place of a double click, which would need the item's position
    // on screen.
    emit index->itemActivated(index->currentItem(), 0);
    EXPECT_EQ(shown(), QStringLiteral("things.html#new-thing"));
}

TEST_F(ProgramHelpTest, SearchListsTheSectionsAndOpensOne)
{
    // The window has to exist before it can search.
    ASSERT_TRUE(help->showTopic(QString()));
    help->window()->search(QStringLiteral("make"));
    QListWidget *results = part<QListWidget>("helpSearchResults");
    ASSERT_EQ(results->count(), 1);
    EXPECT_EQ(results->item(0)->text(), QStringLiteral("Things: New thing"));
    emit results->itemActivated(results->item(0));
    EXPECT_EQ(shown(), QStringLiteral("things.html#new-thing"));
    help->window()->search(QStringLiteral("nothing like it"));
    // A search without hits still leaves one row, the notice, so a count of 1 alone does not mean
    // something was found.
    ASSERT_EQ(results->count(), 1);
    EXPECT_EQ(results->item(0)->text(), QStringLiteral("Nothing found"));
}

TEST_F(ProgramHelpTest, BackAndForwardRetraceThePagesShown)
{
    ASSERT_TRUE(help->showTopic(QString()));
    // Gives the history a second page: index.html, then things.html. Back returns to the first and
    // forward to the second.
    help->window()->showTarget(QStringLiteral("things.html"));
    auto *back = help->window()->findChild<QAction *>("helpBack");
    auto *forward = help->window()->findChild<QAction *>("helpForward");
    ASSERT_TRUE(back->isEnabled());
    back->trigger();
    EXPECT_EQ(shown(), QStringLiteral("index.html"));
    ASSERT_TRUE(forward->isEnabled());
    forward->trigger();
    EXPECT_EQ(shown(), QStringLiteral("things.html"));
}

TEST_F(ProgramHelpTest, F1InADialogOpensItsPage)
{
    NewThingDialog dialog;
    // Must come before the search for the line edit, since QInputDialog creates its input widgets
    // when it is shown.
    dialog.show();
    // The key goes to a child, so the page has to be found by way of the dialog around it. The
    // dialog's class name, QInputDialog, is the key in the setup.
    QTest::keyClick(dialog.findChild<QLineEdit *>(), Qt::Key_F1);
    EXPECT_EQ(shown(), QStringLiteral("things.html#new-thing"));

    // By its name, and by a page set on it, which comes first.
    QDialog other;
    // A plain QDialog has no entry under its class, so the object name decides.
    other.setObjectName(QStringLiteral("orgSheet"));
    auto *button = new QPushButton(&other);
    other.show();
    QTest::keyClick(button, Qt::Key_F1);
    EXPECT_EQ(shown(), QStringLiteral("things.html#kw-org"));
    // The name still leads to ORG, so getting index.html shows that the property wins.
    other.setProperty("helpTopic", QStringLiteral("index.html"));
    QTest::keyClick(button, Qt::Key_F1);
    EXPECT_EQ(shown(), QStringLiteral("index.html"));
}

TEST_F(ProgramHelpTest, HelpFromAModalDialogIsLentToItAndComesBackWhenItCloses)
{
    NewThingDialog dialog;
    auto *helpButton = new QPushButton(QStringLiteral("Help"), &dialog);
    QObject::connect(helpButton, &QPushButton::clicked, &dialog, [&] { help->showTopicOf(&dialog); });
    QWidget *parentSeen = nullptr;
    bool visibleThen = false;
    // Set up before exec(), which does not return until the dialog closes. The action then runs
    // inside the dialog's own event loop.
    guitest::onNextModal([&](QWidget *modal) {
        QTest::mouseClick(helpButton, Qt::LeftButton);
        // Kept in locals because the parent has changed again by the time exec() returns.
        parentSeen = help->window()->parentWidget();
        visibleThen = help->window()->isVisible();
        static_cast<QDialog *>(modal)->accept();
    });
    dialog.exec();
    ASSERT_NE(help->window(), nullptr);
    EXPECT_EQ(parentSeen, &dialog);
    EXPECT_TRUE(visibleThen);
    // A window still owned by the dialog would be deleted with it, as Qt deletes children with
    // their parent.
    EXPECT_EQ(help->window()->parentWidget(), nullptr);
    EXPECT_TRUE(help->window()->isVisible());
    EXPECT_EQ(shown(), QStringLiteral("things.html#new-thing"));
}

TEST_F(ProgramHelpTest, ContextHelpOpensThePageOfTheWindowClickedAndEscapeLeavesIt)
{
    NewThingDialog dialog;
    auto *button = new QPushButton(QStringLiteral("Anything"), &dialog);
    bool clicked = false;
    QObject::connect(button, &QPushButton::clicked, [&clicked] { clicked = true; });
    dialog.show();

    help->startContextHelp();
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WhatsThisCursor);
    // The key goes to a button in the dialog and still ends the mode. No page opens.
    QTest::keyClick(button, Qt::Key_Escape);
    EXPECT_FALSE(help->inContextHelp());
    // Qt keeps override cursors on a stack, so null means that each one set has been taken off
    // again.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(help->window(), nullptr);

    help->startContextHelp();
    // Press and release are both sent, which would normally click the button. The mode has to keep
    // that click from it and open the page of the dialog it sits in.
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_FALSE(help->inContextHelp());
    EXPECT_FALSE(clicked);
    EXPECT_EQ(shown(), QStringLiteral("things.html#new-thing"));
}

TEST_F(ProgramHelpTest, AMissingManualIsReportedAndNoWindowOpens)
{
    // This folder is never created, so there is no catalog to read. The change takes effect
    // because the help has not opened a manual yet.
    manual = QString::fromStdString((scratch.path() / "nowhere").string());
    EXPECT_FALSE(help->showTopic(QString()));
    EXPECT_EQ(help->window(), nullptr);
    ASSERT_EQ(reports.size(), 1u);
    // Only the start of the report is compared, up to the path of the catalog. The reason after
    // the colon is left open.
    EXPECT_TRUE(reports[0].startsWith(QStringLiteral("The manual cannot be opened.\n") + manual +
                                      QStringLiteral("/catalog.txt: ")))
        << reports[0].toStdString();
}

}  // namespace
}  // namespace platform

