// The source document: settings by kind, its messages to the frame, saving,
// and changes made on disk by other programs.

#include "platform/files.h"
#include "plover51/editor/editor_profile.h"
#include "plover51/editor/long_lines.h"
#include "plover51/editor/source_frame.h"
#include "plover51/shell/doc_templates.h"
#include "plover51/shell/frame_commands.h"
#include "plover51/shell/ide_frame.h"
#include "plover51/shell/private_messages.h"

#include "editor_fixture.h"
#include "tests/support/ordinary_user.h"

#include <QFileDialog>
#include <QMdiArea>
#include <Qsci/qsciscintilla.h>

using namespace plover51;
using namespace plover51::test;

namespace {

// Plays the part of another program changing the file. The time is set explicitly because a plain
// rewrite could fall into the same clock tick as the time the document remembers, and the change
// might go unnoticed.
void touch(const std::string &path, const std::string &text, int seconds)
{
    suite_test::ScratchDir::writeFile(path, text);
    std::filesystem::last_write_time(path,
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(seconds));
}

}  // namespace

TEST_F(EditorTest, EveryEditorSettingIsWrittenAtStartAndAStoredOneKept)
{
    keepSettings();
    // Stored before start(), since starting is what fills in the missing settings. The 8 differs
    // from the default of 4, so a start that overwrote stored values would show.
    WriteProfileInt(QStringLiteral("Editor/C Files"), QStringLiteral("Tab size"), 8);
    ASSERT_TRUE(start());
    auto profile = OpenProfile();
    for (EditorSection section : EditorSections) {
        // Section names contain a backslash while profile keys are built with a slash: "Editor\C
        // Files" becomes "Editor/C Files".
        const QString group =
            QString::fromLatin1(EditorSectionName(section)).replace(QLatin1Char('\\'), QLatin1Char('/'));
        const EditorSettings defaults = DefaultEditorSettings(section);
        for (std::size_t i = 0; i < EditorValues.size(); ++i) {
            const QString key = group + QLatin1Char('/') + QString::fromLatin1(EditorValues[i].name);
            ASSERT_TRUE(profile->contains(key)) << key.toStdString();
            // This key holds the 8 stored above, so it is left out here and checked through
            // ReadEditorSettings at the end.
            if (key != QStringLiteral("Editor/C Files/Tab size")) {
                EXPECT_EQ(profile->value(key).toString().toStdString(), EditorValueText(defaults, i))
                    << key.toStdString();
            }
        }
    }
    EXPECT_EQ(ReadEditorSettings(EditorSection::C).tabSize, 8);
}

TEST_F(EditorTest, SettingsSectionByKindAndByTemplate)
{
    ASSERT_TRUE(start());
    const std::pair<const char *, EditorSection> cases[] = {
        {"regs.inc", EditorSection::Assembly}, {"main.SRC", EditorSection::Assembly},
        {"main.c", EditorSection::C},          {"main.h", EditorSection::C},
        {"main.lst", EditorSection::Default},  {"notes.txt", EditorSection::Default},
    };
    for (const auto &[name, section] : cases) {
        ZSourceDoc *document = open(file(name));
        ASSERT_NE(document, nullptr) << name;
        EXPECT_EQ(document->section(), section) << name;
    }
    EXPECT_TRUE(open(file("a.inc"))->keywords().loaded());

    // An empty path makes a new untitled document. It has no extension to go by, so its section
    // has to come from the template.
    auto newOf = [&](int id) {
        return qobject_cast<ZSourceDoc *>(app->documents().findTemplate(id)->openDocumentFile(QString()));
    };
    EXPECT_EQ(newOf(CTemplateId)->section(), EditorSection::C);
    EXPECT_EQ(newOf(AssemblyTemplateId)->section(), EditorSection::Assembly);
    ZSourceDoc *text = newOf(TextTemplateId);
    EXPECT_EQ(text->section(), EditorSection::Default);
    // The notes.txt opened earlier does not use up a number: the first untitled text document is
    // still 1.
    EXPECT_EQ(text->title(), QStringLiteral("TextFile1"));
}

TEST_F(EditorTest, AKeywordFileLargerThanOneCanBeIsRefusedAndTheStatusBarSaysWhich)
{
    ASSERT_TRUE(start());
    const std::string keywords = install("assembly.kwd");
    std::string text = "[Keywords]\r\nMOV=Mnemonic\r\n[Colors]\r\n";
    // The padding consists of well-formed colour entries, so size is the one reason to refuse the
    // file. The loop ends at the first length above the limit.
    while (text.size() <= platform::kMaxSmallFileBytes)
        text += "Unused=1,2,3\r\n";
    suite_test::ScratchDir::writeFile(keywords, text);

    // Opened after the keyword file was replaced, because the document takes its keywords when it
    // opens. The document itself must still open; it merely goes without colouring.
    ZSourceDoc *document = open(file("main.asm", "        MOV A,#1\r\n"));
    ASSERT_NE(document, nullptr);
    EXPECT_FALSE(document->keywords().loaded());
    const QString expected = QStringLiteral("The keyword file %1 is too large to read: %2 bytes, at most %3. "
                                            "Syntax colouring is off.")
                                 .arg(QString::fromStdString(keywords))
                                 .arg(text.size())
                                 .arg(platform::kMaxSmallFileBytes);
    // Polls while events run, as the text need not have reached the pane when open returns.
    EXPECT_TRUE(guitest::processEventsUntil([&] { return frame().pane(MessagePaneId)->text() == expected; }))
        << frame().pane(MessagePaneId)->text().toStdString();
}

TEST_F(EditorTest, OpeningTypingAndSavingTellTheFrame)
{
    ASSERT_TRUE(start());
    // The watchers are in place before the document opens, so its first message is caught. Each
    // list keeps growing during the test, and the later checks compare whole lists or total
    // counts.
    auto &opened = watch(WM_PM_DOC_OPENED);
    auto &modified = watch(WM_PM_DOC_MODIFIED);
    auto &saved = watch(WM_PM_DOC_SAVED);
    auto &closed = watch(WM_PM_DOC_CLOSED);
    const QString path = file("main.asm", "        NOP\r\n");
    ZSourceDoc *document = open(path);
    ASSERT_NE(document, nullptr);
    // A file that does not open is not announced.
    EXPECT_EQ(open(QString::fromStdString(scratch / "missing.asm")), nullptr);
    ASSERT_TRUE(guitest::processEventsUntil([&] { return opened.size() >= 1; }));
    // The whole list is compared, so an announcement of missing.asm that had arrived by now would
    // fail the test as well.
    EXPECT_EQ(opened, std::vector<std::string>{path.toStdString()});

    auto *frameWindow = qobject_cast<ZSourceFrame *>(viewOf(document)->parentWidget());
    ASSERT_NE(frameWindow, nullptr);
    EXPECT_EQ(frameWindow->windowTitle(), QStringLiteral("main.asm"));
    QTest::keyClicks(viewOf(document), "MOV");
    QTest::keyClicks(viewOf(document), " A");
    EXPECT_TRUE(document->isModified());
    EXPECT_TRUE(guitest::processEventsUntil([&] { return !modified.empty(); }));
    // Gives a surplus message the chance to arrive. Five keys were typed, but only the step from
    // unmodified to modified is announced, so the count must stay at 1.
    QCoreApplication::processEvents();
    EXPECT_EQ(modified.size(), 1u);
    EXPECT_EQ(frameWindow->windowTitle(), QStringLiteral("main.asm *"));

    ASSERT_TRUE(document->DoSave(path));
    // Checked without running events: the saved message has to be delivered by the time DoSave
    // returns, unlike the modified one, which is waited for.
    EXPECT_EQ(saved, std::vector<std::string>{path.toStdString()});
    EXPECT_FALSE(document->isModified());
    EXPECT_EQ(frameWindow->windowTitle(), QStringLiteral("main.asm"));
    // The caret was at the start of the text, so "MOV A" stands in front of the eight spaces.
    EXPECT_EQ(suite_test::fileBytes(path.toStdString()), "MOV A        NOP\r\n");

    QTest::keyClick(viewOf(document), Qt::Key_Return);
    // Saving cleared the modified state, so the next key is a new step to modified and brings the
    // second message.
    EXPECT_TRUE(guitest::processEventsUntil([&] { return modified.size() == 2; }));
    EXPECT_EQ(document->text(), QByteArray("MOV A\r\n        NOP\r\n"));  // the file's line ends

    // The new line is unsaved, so closing asks about it; the answer must be queued before the
    // command runs. With No, the file keeps the bytes of the last save, as the final check
    // confirms.
    prompter.answer(platform::Answer::No);
    ASSERT_TRUE(frame().commands().execute(cmd::FileClose));
    EXPECT_EQ(closed, std::vector<std::string>{path.toStdString()});
    EXPECT_TRUE(guitest::processEventsUntil([&] { return frame().mdiArea()->subWindowList().isEmpty(); }));
    EXPECT_EQ(suite_test::fileBytes(path.toStdString()), "MOV A        NOP\r\n");
}

TEST_F(EditorTest, SaveReplacesTheFileWholeAndAFailedSaveLosesNothing)
{
    ASSERT_TRUE(start());
    auto &saved = watch(WM_PM_DOC_SAVED);
    const QString path = file("main.asm", "old\n");
    // Both names refer to one file. A save that renamed a new file over main.asm would cut that
    // tie and leave "old" under the other name.
    std::filesystem::create_hard_link(path.toStdString(), scratch / "old-link");
    ZSourceDoc *document = open(path);
    ASSERT_NE(document, nullptr);
    QTest::keyClicks(viewOf(document), "new ");
    ASSERT_TRUE(document->DoSave(path));
    // A file with another name is written through: both names show it.
    EXPECT_EQ(suite_test::fileBytes(path.toStdString()), "new old\n");
    EXPECT_EQ(suite_test::fileBytes(scratch / "old-link"), "new old\n");

    QTest::keyClicks(viewOf(document), "more ");
    // A directory that is not empty stands at the target path, so it can neither be opened for
    // writing nor be replaced by a rename.
    std::filesystem::create_directories(scratch / "taken.asm/inner");
    const QString blocked = QString::fromStdString(scratch / "taken.asm");
    EXPECT_FALSE(document->DoSave(blocked));
    EXPECT_TRUE(document->isModified());
    // A failed save under another name must not move the document there; it stays modified under
    // its old path, and the one saved message is from the first save.
    EXPECT_EQ(document->path(), path);
    EXPECT_EQ(saved.size(), 1u);
    ASSERT_EQ(boxTexts().size(), 1u);
    // rfind with position 0 tests for a prefix. The system's reason follows it and is left open
    // here.
    EXPECT_EQ(boxTexts()[0].rfind("Unable to save \"" + blocked.toStdString() + "\"", 0), 0u) << boxTexts()[0];
    EXPECT_TRUE(std::filesystem::is_directory(scratch / "taken.asm/inner"));
    // No half-written file is left behind.
    for (const auto &entry : std::filesystem::directory_iterator(scratch.path()))
        EXPECT_EQ(entry.path().filename().string().find(".asm."), std::string::npos) << entry.path();
}

TEST_F(EditorTest, ASaveOverAFileTheUserMayNotWriteIsRefusedWithTheReason)
{
    ASSERT_TRUE(start());
    const QString path = file("main.asm", "old\n");
    ZSourceDoc *document = open(path);
    ASSERT_NE(document, nullptr);
    QTest::keyClicks(viewOf(document), "new ");
    // The directory is open to everyone, so an ordinary user could put a new file in place of the
    // old one. The refusal therefore has to come from the rights on the file itself.
    std::filesystem::permissions(scratch.path(), std::filesystem::perms::all);
    ASSERT_TRUE(suite_test::makeReadOnlyForOrdinaryUser(path.toStdString()));
    // Starts as true, so the check below passes only if DoSave really returned false.
    bool saved = true;
    {
        // Root may write despite a read-only mode, so the save runs with an ordinary user's
        // rights. The block limits this to the save and ends before the results are examined.
        suite_test::ScopedOrdinaryUser user;
        if (!user.ok())
            GTEST_SKIP() << "root's rights cannot be given up here";
        saved = document->DoSave(path);
    }
    EXPECT_FALSE(saved);
    EXPECT_TRUE(document->isModified());
    EXPECT_EQ(suite_test::fileBytes(path.toStdString()), "old\n");
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_EQ(boxTexts()[0], "Unable to save \"" + path.toStdString() + "\"\r\nPermission denied");
}

TEST_F(EditorTest, AFileWithLinesTooLongToShowOpensReadOnlyWithThemCutAndSavesUnchanged)
{
    ASSERT_TRUE(start());
    // The prefix has 12 characters, so the line is 12 longer than three times the limit. The
    // message must give this full length, without the line end.
    const std::string longLine = "        DB  " + std::string(3 * MaxShownLineLength, '1');
    const std::string bytes = "start:  NOP\r\n" + longLine + "\r\n        END\r\n";
    const QString path = file("wrong.asm", bytes);
    ZSourceDoc *document = open(path);
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_EQ(boxTexts()[0], "\"" + path.toStdString() + "\" has a line of " + std::to_string(longLine.size()) +
                                 " characters, longer than the editor shows.\r\nIt is open read-only, with each line "
                                 "cut after 4000 characters. Saving it writes the file unchanged.");
    ZSourceView *view = viewOf(document);
    // Three lines, and the empty one after the last line end.
    EXPECT_EQ(view->lines(), 4);
    EXPECT_EQ(view->text(1), QString::fromStdString(longLine.substr(0, MaxShownLineLength) + "\r\n"));
    EXPECT_EQ(view->text(2), QStringLiteral("        END\r\n"));

    // Nothing typed reaches it, and it stays read-only.
    EXPECT_TRUE(view->isReadOnly());
    QTest::keyClicks(view, "x");
    document->setReadOnly(false);
    // The request to lift read-only has no effect. The view holds only the cut text, and edits to
    // it could not be saved without losing the rest of the long line.
    EXPECT_TRUE(document->isReadOnly());
    EXPECT_FALSE(document->isModified());

    // A save, and a save under another name, write the file as it was.
    ASSERT_TRUE(document->DoSave(path));
    EXPECT_EQ(suite_test::fileBytes(path.toStdString()), bytes);
    const QString copy = QString::fromStdString(scratch / "copy.asm");
    ASSERT_TRUE(document->DoSave(copy, false));
    EXPECT_EQ(suite_test::fileBytes(copy.toStdString()), bytes);
    // Still the one message from opening; neither save brings up another.
    EXPECT_EQ(boxTexts().size(), 1u);
}

TEST_F(EditorTest, AnUntitledDocumentProposesItsTitleWithTheTemplatesExtension)
{
    ASSERT_TRUE(start());
    auto *document =
        qobject_cast<ZSourceDoc *>(app->documents().findTemplate(CTemplateId)->openDocumentFile(QString()));
    ASSERT_NE(document, nullptr);
    QTest::keyClicks(viewOf(document), "int x;");
    scratch.enter();
    QString proposed;
    // Set up before DoSave, which does not return until its dialog has been answered.
    guitest::onNextModal([&](QWidget *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        ASSERT_NE(files, nullptr);
        proposed = files->selectedFiles().value(0);
        files->selectFile(QString::fromStdString(scratch / "saved.c"));
        // accept is protected in QFileDialog but public in QDialog, so the call goes through the
        // base class and still reaches the file dialog's own version.
        static_cast<QDialog *>(files)->accept();
    });
    ASSERT_TRUE(document->DoSave(QString()));
    // Only the end is compared, since the folder depends on where the test runs. The name is the
    // title, CFile1, with the C template's extension.
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("/CFile1.c"))) << proposed.toStdString();
    EXPECT_EQ(document->path(), QString::fromStdString(scratch / "saved.c"));
    EXPECT_EQ(suite_test::fileBytes(scratch / "saved.c"), "int x;");

    // Cancelled: nothing saved.
    QTest::keyClicks(viewOf(document), "y");
    guitest::onNextModal([](QWidget *dialog) { static_cast<QDialog *>(dialog)->reject(); });
    // The document has a path by now, but an empty argument still brings up the dialog. Cancelling
    // returns false and leaves the edit unsaved.
    EXPECT_FALSE(document->DoSave(QString()));
    EXPECT_TRUE(document->isModified());
}

TEST_F(EditorTest, AFileRewrittenOutsideIsNoticedAndReloadedKeepingReadOnlyAndMarks)
{
    ASSERT_TRUE(start());
    auto &saved = watch(WM_PM_DOC_SAVED);
    const std::string path = scratch / "main.asm";
    ZSourceDoc *document = open(file("main.asm", "one\ntwo\nthree\n"));
    ASSERT_NE(document, nullptr);
    EXPECT_FALSE(document->IsChangedOnDisk());
    document->setReadOnly(true);
    // Read-only and the bookmark are set before the file changes, because the reload replaces the
    // whole text and must carry both across.
    ASSERT_TRUE(document->SetLineFlag(2, BookmarkFlag, true));

    touch(path, "ONE\nTWO\nTHREE\nFOUR\n", 10);
    // Noticing the change does not alter the document; the new text comes in with ReloadFromDisk,
    // which also takes over the file's new time, so the same question then gives false.
    EXPECT_TRUE(document->IsChangedOnDisk());
    ASSERT_TRUE(document->ReloadFromDisk());
    EXPECT_FALSE(document->IsChangedOnDisk());
    EXPECT_EQ(document->text(), QByteArray("ONE\nTWO\nTHREE\nFOUR\n"));
    EXPECT_FALSE(document->isModified());
    EXPECT_TRUE(document->isReadOnly());
    // The mark is kept by line number and not by content: it was set on "three" and now stands on
    // "THREE".
    EXPECT_EQ(document->LineFlags(2), BookmarkFlag);
    EXPECT_EQ(document->LineFlags(1), 0);
    // A reload is announced with the same message as a save, and just once.
    EXPECT_EQ(saved, std::vector<std::string>{path});

    // A file that is gone: its status cannot be read, which counts as a
    // change.
    std::filesystem::remove(path);
    EXPECT_TRUE(document->IsChangedOnDisk());
}
