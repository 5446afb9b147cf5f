// Find, Replace and Find in Files in the program, offscreen.
#include "petrel/editor/command_ids.h"
#include "petrel/editor/qt/editor_view.h"
#include "petrel/find/qt/find_dialog.h"
#include "petrel/find/qt/find_in_files_dialog.h"
#include "petrel/find/qt/find_plugin.h"
#include "petrel/find/qt/search_profile.h"
#include "petrel/shell/command_ids.h"
#include "petrel/shell/qt/app_test_support.h"
#include "petrel/shell/qt/source_document.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace petrel::test {
namespace {

// Runs the program with the source editor and the search plugin attached. Dialogs are modal, so a
// test leaves its clicks with guitest::onNextModal first and then gives the command, which returns
// once the handler has closed the dialog.
class Searches : public PetrelAppTest {
protected:
    void TearDown() override
    {
        // The program holds plain pointers to the plugin, which the fixture owns, so the program
        // goes first.
        app.reset();
        find.reset();
        PetrelAppTest::TearDown();
    }
    void startWithSearches()
    {
        // Editor and searches are attached before InitInstance. A failed assertion here leaves
        // only this helper, not the test that called it.
        app = std::make_unique<CPetrelApp>();
        app->SetSourceEditor(std::make_unique<EditorPlugin>(*app));
        find = std::make_unique<FindPlugin>(*app);
        app->SetFindInFiles(find.get());
        app->SetSearchDialogs(find.get());
        ASSERT_TRUE(app->InitInstance({}));
    }
    // A source with the text, its view active.
    CEditorView &source(const std::string &text)
    {
        // Each call writes the same file, so a document still open on it has to be closed before
        // another text can be loaded.
        ScratchDir::writeFile(path("main.a51"), text);
        app->OpenSourceFile(QString::fromStdString(path("main.a51")));
        auto *view = qobject_cast<CEditorView *>(frames().back()->View());
        EXPECT_NE(view, nullptr);
        return *view;
    }
    std::string textOf(const CEditorView &view)
    {
        // Adds a newline to every line, also to the empty one after a final newline: "mov a\n"
        // comes back as "mov a\n\n".
        std::string text;
        for (int i = 0; i < view.document().GetLineCount(); ++i)
            text += std::string(view.document().GetLine(i)) + "\n";
        return text;
    }
    QString profileText(const char *key) { return app->GetProfile().GetString("Search", key); }
    // The numbers in the profile start at 1: the items of "Find" go to Find1, Find2 and so on.
    void setHistory(const char *name, const QStringList &items)
    {
        for (int i = 0; i < items.size(); ++i)
            app->GetProfile().WriteString("Search", (name + std::to_string(i + 1)).c_str(), items[i]);
    }
    // The dialogs' controls carry their numeric id as object name; an id that is missing or of
    // another type gives null.
    template <typename T> static T *child(QWidget *dialog, int id)
    {
        return dialog->findChild<T *>(QString::number(id));
    }

    std::unique_ptr<FindPlugin> find;
};

TEST_F(Searches, FindKeepsSixteenTextsTheCurrentOneFirst)
{
    startWithSearches();
    QStringList sixteen;
    for (int i = 1; i <= 16; ++i)
        sixteen << QStringLiteral("t%1").arg(i);
    setHistory("Find", sixteen);

    CFindDlg dialog(app->GetProfile(), "");
    auto *what = child<QComboBox>(&dialog, 1005);
    ASSERT_NE(what, nullptr);
    EXPECT_EQ(what->count(), 16);
    EXPECT_EQ(what->currentText(), "t1");  // no preset: the last search
    // An entry from the middle of the list moves to the front: t1 to t8 each go one place down, to
    // Find2 to Find9, and t10 and those after it stay where they are.
    what->setEditText("t9");
    child<QCheckBox>(&dialog, 1007)->setChecked(true);
    child<QRadioButton>(&dialog, 1009)->setChecked(true);
    dialog.accept();
    EXPECT_EQ(profileText("Find1"), "t9");
    EXPECT_EQ(profileText("Find2"), "t1");
    EXPECT_EQ(profileText("Find9"), "t8");
    EXPECT_EQ(profileText("Find10"), "t10");  // t9 is not repeated
    EXPECT_EQ(profileText("LastSearch"), "t9");
    // The default of -1 makes a value that was not written fail the check.
    EXPECT_EQ(app->GetProfile().GetInt("Search", "MatchCase", -1), 1);
    EXPECT_EQ(app->GetProfile().GetInt("Search", "Direction", -1), 1);

    // A preset goes before the history, while the options still come from the last accepted
    // dialog.
    CFindDlg again(app->GetProfile(), "preset");
    EXPECT_EQ(child<QComboBox>(&again, 1005)->currentText(), "preset");
    EXPECT_TRUE(child<QCheckBox>(&again, 1007)->isChecked());
    EXPECT_TRUE(child<QRadioButton>(&again, 1009)->isChecked());
}

TEST_F(Searches, FindFromTheSourceViewSelectsWhatItFinds)
{
    startWithSearches();
    CEditorView &view = source("\tmov a,#1\n\tMOV r0,a\n\tmov r1,a\n");  // tabs load as blanks
    app->GetProfile().WriteInt("Search", "Direction", 1);
    // Brings the state of the commands up to date with the view just opened, before it is asked
    // for.
    app->Commands().update();
    ASSERT_TRUE(app->Commands().action(cmd::Find)->isEnabled());
    guitest::onNextModal([](QWidget *dialog) {
        child<QComboBox>(dialog, 1005)->setEditText("r0");
        child<QPushButton>(dialog, 1)->click();
    });
    ASSERT_TRUE(app->Commands().execute(cmd::Find));
    // The tab becomes 8 blanks, so MOV takes columns 8 to 10 and r0 columns 12 and 13; the stop is
    // the column after it.
    EXPECT_EQ(view.editor().selectionStart(), (TextPosition{12, 1}));
    EXPECT_EQ(view.editor().selectionStop(), (TextPosition{14, 1}));
    // F3 goes on with the same search, round the end.
    QTest::keyClick(&view, Qt::Key_F3);
    // There is just one r0, so going round the end comes back to the same place, without a
    // message.
    EXPECT_EQ(view.editor().selectionStart(), (TextPosition{12, 1}));
    EXPECT_TRUE(prompter.messageTexts().empty());
}

TEST_F(Searches, ReplaceOneByOneThenFinished)
{
    startWithSearches();
    CEditorView &view = source("mov a\nmov b\n");
    app->GetProfile().WriteInt("Search", "Direction", 1);
    guitest::onNextModal([](QWidget *dialog) {
        child<QComboBox>(dialog, 1005)->setEditText("mov");
        child<QComboBox>(dialog, 1010)->setEditText("movx");
        auto *replace = child<QPushButton>(dialog, 1011);
        replace->click();  // nothing selected: finds the first
        replace->click();  // replaces it and finds the next
        replace->click();  // replaces that; nothing after it
        // Enter closes nothing.
        QTest::keyClick(dialog, Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible());
        // Enter has left the dialog open, so it must be closed here for the Replace command to
        // return.
        static_cast<QDialog *>(dialog)->reject();
    });
    ASSERT_TRUE(app->Commands().execute(cmd::Replace));
    EXPECT_EQ(textOf(view), "movx a\nmovx b\n\n");
    // Whole words are not asked for, so "mov" is also found in the "movx" put in by the first
    // replacement. The search therefore still has a hit and reports no end.
    EXPECT_EQ(prompter.messageTexts().size(), 0u) << "the search goes round to the first movx";
    EXPECT_EQ(profileText("Replace1"), "movx");
    EXPECT_EQ(profileText("Find1"), "mov");
}

TEST_F(Searches, ReplaceAllReplacesEveryMatchOnceInEitherDirection)
{
    startWithSearches();
    struct Case {
        const char *find;
        const char *replace;
        const char *text;
        const char *result;
    };
    // In most of these the new text contains the old one, so a search that looked again at what it
    // had just put in would not end. In "ba" the match lies at the end of the new text, in "NOP x"
    // at its start, which matters for the two directions. Replacing "nop nop" by nothing leaves
    // the blank between them.
    const Case cases[] = {
        {"r1", "r2", "mov r1,a\nadd a,r1\nmov r0,a\n", "mov r2,a\nadd a,r2\nmov r0,a\n\n"},
        {"a", "aa", "a a\na\n", "aa aa\naa\n\n"},
        {"a", "ba", "a a\n", "ba ba\n\n"},
        {"nop", "", "nop\nnop nop\n", "\n \n\n"},
        // The replacement still matches, ignoring case.
        {"NOP", "nop", "NOP\nNOP\nNOP\n", "nop\nnop\nnop\n\n"},
        {"nop", "NOP x", "nop\nnop\n", "NOP x\nNOP x\n\n"},
    };
    for (const int direction : {kDirectionDown, kDirectionUp}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.text) + (direction == kDirectionUp ? " up" : " down"));
            // The messages of the round before would otherwise be compared as well.
            prompter.clear();
            CEditorView &view = source(c.text);
            // From the middle of the text: the matches on both sides.
            view.editor().click({0, 1}, false);
            app->GetProfile().WriteInt("Search", "Direction", direction);
            // The case can be held by reference because the handler runs inside the command below,
            // in the same round.
            guitest::onNextModal([&c](QWidget *dialog) {
                child<QComboBox>(dialog, 1005)->setEditText(QString::fromLatin1(c.find));
                child<QComboBox>(dialog, 1010)->setEditText(QString::fromLatin1(c.replace));
                child<QPushButton>(dialog, 1012)->click();
                static_cast<QDialog *>(dialog)->reject();
            });
            ASSERT_TRUE(app->Commands().execute(cmd::Replace));
            EXPECT_EQ(textOf(view), c.result);
            // One message for the whole run, however many matches were replaced.
            EXPECT_EQ(prompter.messageTexts(),
                      std::vector<std::string>{"Finished searching for: " + std::string(c.find)});
            // One Undo takes back one replacement.
            view.editor().Undo();
            // Each case has at least two matches, and only the last replacement is taken back, so
            // the text merely has to differ from the full result.
            EXPECT_NE(textOf(view), c.result);
            // The next round writes another text to the same file and must load it anew.
            app->CloseAllDocuments();
        }
    }
}

TEST_F(Searches, FindInFilesStartsInTheActiveSourcesFolderElseTheLastOneSearched)
{
    startWithSearches();
    setHistory("FileFolder", {"/elsewhere"});
    QString shown;
    // Opens the dialog, notes its folder and cancels it, so no search starts. The text is ready
    // when the command returns, because the dialog is modal.
    auto folderShown = [&] {
        guitest::onNextModal([&shown](QWidget *dialog) {
            shown = child<QComboBox>(dialog, 1010)->currentText();
            static_cast<QDialog *>(dialog)->reject();
        });
        app->FindInFilesCommand("");
        return shown.toStdString();
    };
    EXPECT_EQ(folderShown(), "/elsewhere");
    source("\tNOP\n");
    EXPECT_EQ(folderShown(), folder.path().string());
}

TEST_F(Searches, FindInFilesOverAFolderTree)
{
    startWithSearches();
    ScratchDir::writeFile(path("top.a51"), "\tMOV A,R1\r\n\tmov a,r10\r\n");
    // The tree holds one trap for each choice: r10 for whole words, MOV A,R1 for case, notes.txt
    // for the filter, and two folder levels for the subdirectories.
    std::filesystem::create_directories(path("lib/deep"));
    ScratchDir::writeFile(path("lib/util.a51"), "\tmov r1,#0\r\n");
    ScratchDir::writeFile(path("lib/deep/x.a51"), "\tret\r\n\tmov r1,a ; r1\r\n");
    ScratchDir::writeFile(path("lib/notes.txt"), "mov r1\r\n");
    setHistory("FileFolder", {"/elsewhere"});

    guitest::onNextModal([this](QWidget *dialog) {
        EXPECT_EQ(child<QComboBox>(dialog, 1010)->currentText(), "/elsewhere");  // the folder list's first
        child<QComboBox>(dialog, 1005)->setEditText("r1");
        child<QComboBox>(dialog, 1008)->setEditText("*.a51");
        child<QComboBox>(dialog, 1010)->setEditText(QString::fromStdString(folder.path().string()));
        child<QCheckBox>(dialog, 1006)->setChecked(true);
        child<QCheckBox>(dialog, 1009)->setChecked(true);
        child<QPushButton>(dialog, 1)->click();
    });
    ASSERT_TRUE(app->Commands().execute(command::FindInFiles));
    // Accepting the dialog only starts the search; it goes on while events are processed, so the
    // test has to keep them running until it ends.
    EXPECT_TRUE(find->IsRunning());
    ASSERT_TRUE(guitest::processEventsUntil([&] { return !find->IsRunning(); }));
    const COutputList &output = app->Output();
    ASSERT_EQ(output.GetCount(), 4);
    EXPECT_EQ(output.GetLine(0), path("top.a51") + " (1): \tMOV A,R1");
    EXPECT_EQ(output.GetLine(1), path("lib/util.a51") + " (1): \tmov r1,#0");
    // The line holds r1 twice but is listed once, which makes three hits in all.
    EXPECT_EQ(output.GetLine(2), path("lib/deep/x.a51") + " (2): \tmov r1,a ; r1");
    EXPECT_EQ(output.GetLine(3), "3 occurrences have been found.");
    // The dialog's choices stay for the next time.
    EXPECT_EQ(profileText("FileFolder1").toStdString(), folder.path().string());
    // The folder just searched goes on top and moves the older one to the second place.
    EXPECT_EQ(profileText("FileFolder2"), "/elsewhere");
    EXPECT_EQ(profileText("FileFilter1"), "*.a51");
    EXPECT_EQ(app->GetProfile().GetInt("Search", "Subdirectories", 0), 1);
    // With an empty preset the text comes from the search before, as do the filter and the
    // subdirectories box.
    CFindInFilesDlg next(app->GetProfile(), "", "/ignored");
    EXPECT_EQ(child<QComboBox>(&next, 1005)->currentText(), "r1");
    EXPECT_EQ(child<QComboBox>(&next, 1008)->currentText(), "*.a51");
    EXPECT_TRUE(child<QCheckBox>(&next, 1009)->isChecked());
}

}  // namespace
}  // namespace petrel::test
