// The build in the main IDE started for real, offscreen: Build on the
// active source, the error file of a C module in the Build pane with its
// clickable line.
#include "plover51/make/build_parts.h"
#include "plover51/commands/frame_command_parts.h"
#include "plover51/editor/line_markers.h"
#include "plover51/editor/source_doc.h"
#include "plover51/output/output_panes.h"
#include "plover51/output/output_parts.h"
#include "plover51/project/project_parts.h"
#include "plover51/shell/frame_commands.h"
#include "plover51/shell/private_messages.h"

#include "ide_fixture.h"

#include "platform/qt/command_table.h"

#include <QElapsedTimer>
#include <QTest>

using namespace plover51;
using namespace plover51::test;

namespace {

// Keeps the output, project, build and command parts beside the app pointer inherited from
// IdeTest. No SetUp makes them: until a test has called startIde() the four pointers are null, and
// pane() and build must not be used.
class BuildIdeTest : public IdeTest {
protected:
    // The project side lets go of the application's hooks while the
    // application is there.
    void TearDown() override
    {
        // These three go in the reverse of the order in which startIde() made them. The commands
        // and the build were given *projects by reference, so projects may go only after both.
        commands.reset();
        build.reset();
        projects.reset();
        IdeTest::TearDown();
        // The panes are the one part that outlasts the base teardown, so this reset stays last.
        output.reset();
    }
    // Projects come before build and commands because both take *projects, and the parts are in
    // place before InitInstance() runs. Its result is passed on for the test to assert before it
    // touches the frame.
    bool startIde()
    {
        app = std::make_unique<CPLOVERApp>();
        output = std::make_unique<OutputParts>(*app);
        projects = std::make_unique<ProjectParts>(*app, nullptr);
        build = std::make_unique<BuildParts>(*app, *projects);
        commands = std::make_unique<FrameCommandParts>(*app, *projects);
        return app->InitInstance();
    }
    // Runs the event loop until ms milliseconds have passed, even when the queue is already empty.
    // It waits for time and not for a condition; a test that depends on one certain event uses
    // processEventsUntil() instead.
    static void settle(int ms = 100)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    BuildWnd &pane() { return *output->outputBar()->buildPane(); }
    std::unique_ptr<OutputParts> output;
    std::unique_ptr<ProjectParts> projects;
    std::unique_ptr<BuildParts> build;
    std::unique_ptr<FrameCommandParts> commands;
};

}  // namespace

TEST_F(BuildIdeTest, BuildOfTheActiveSourceWritesItsHexAndReportsInTheBuildPane)
{
    ASSERT_TRUE(startIde());
    const std::string source = scratch.write("w/blink.asm", "B\tSEGMENT CODE\n\tRSEG B\nL:\tinc a\n\tsjmp L\n\tEND\n");
    ASSERT_NE(app->documents().openDocumentFile(QString::fromStdString(source)), nullptr);
    settle();
    // Goes through the frame's command table, whereas the later tests call BuildActiveTarget()
    // directly to see its result.
    ASSERT_TRUE(frame().commands().execute(cmd::Build));
    EXPECT_TRUE(pane().text().contains(QStringLiteral("Successful build."))) << pane().text().toStdString();
    EXPECT_TRUE(std::filesystem::exists(scratch / "w/blink.hex"));
    // Building a lone source leaves no project file beside it.
    EXPECT_FALSE(std::filesystem::exists(scratch / "w/blink.zpr"));
    EXPECT_EQ(build->BuiltHexFile(), scratch / "w/blink.hex");
    // The debugger gets the output's path without the extension: w/blink for w/blink.hex.
    EXPECT_EQ(app->debugBasePath, scratch / "w/blink");
}

TEST_F(BuildIdeTest, ACModuleShowsTheClickableCompilerError)
{
    ASSERT_TRUE(startIde());
    const std::string source = scratch.write("w/main.c", "void main(void)\n{\n}\n");
    ASSERT_NE(app->documents().openDocumentFile(QString::fromStdString(source)), nullptr);
    settle();
    // The result is the number of errors, here the single one for the C module. A build that was
    // stopped gives -1 instead.
    EXPECT_EQ(build->BuildActiveTarget(false), 1);
    settle();
    const QString text = pane().text();
    EXPECT_TRUE(text.contains(QStringLiteral("C compiler not available"))) << text.toStdString();
    EXPECT_EQ(app->errorDocument()->path().toStdString(), scratch / "w/main.err");

    // QStringList::indexOf() wants the whole entry to match, hence the .* on both sides. The
    // pane's text is split at line feeds, so the index is also the editor's line number; -1 means
    // not found.
    const int line = static_cast<int>(text.split('\n').indexOf(QRegularExpression(".*C compiler not available.*")));
    ASSERT_GE(line, 0);
    // Scintilla gives pixel coordinates for a text position and not for a line, so the line is
    // first turned into the position of its start.
    const long position = pane().SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const int y = static_cast<int>(pane().SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, position));
    // The offsets move the click from the line's upper left corner into the line itself.
    QTest::mouseDClick(pane().viewport(), Qt::LeftButton, {}, QPoint(20, y + 3));
    settle();
    EXPECT_EQ(BuildErrorMark().path.toStdString(), source);
    EXPECT_EQ(BuildErrorMark().line, 1);
}

TEST_F(BuildIdeTest, OnlyErrorFilesReachTheErrorDocument)
{
    ASSERT_TRUE(startIde());
    const std::string text = scratch.write("notes.txt", "text\n");
    EXPECT_EQ(build->OpenErrorFile(text), nullptr);
    const std::string errors = scratch.write("x.err", "\"x.asm\" 2 bad\n");
    EXPECT_NE(build->OpenErrorFile(errors), nullptr);
    // The comparison is with the whole pane, so text from the refused notes.txt would show up
    // here.
    EXPECT_EQ(pane().text().toStdString(), "\"x.asm\" 2 bad\n");
}

// A save that fails during Build is told once, by the save itself, and
// nothing is built from the file on disk: for the active source alone and
// for a project's module.
TEST_F(BuildIdeTest, ASaveThatFailsDuringBuildIsToldOnceAndNothingIsBuilt)
{
    ASSERT_TRUE(startIde());
    const auto blockSave = [&](const std::string &path) {
        // A folder now has the file's name: the new file cannot take it.
        std::filesystem::remove(path);
        // The extra inner folder makes the blocking folder non-empty, so a plain remove of that
        // name fails too.
        std::filesystem::create_directories(path + "/inner");
    };
    // Must run before blockSave(), since the file still has to be readable to be opened. The
    // inserted line is an assembler comment, so the changed source would still assemble and a
    // missing object cannot be blamed on the edit.
    const auto modify = [&](const std::string &path) {
        auto *document = qobject_cast<ZSourceDoc *>(app->documents().openDocumentFile(QString::fromStdString(path)));
        EXPECT_NE(document, nullptr);
        if (document != nullptr)
            document->buffer().insertAt(QStringLiteral("; changed\n"), 0, 0);
        settle();
    };

    const std::string lone = scratch.write("w/blink.asm", "B\tSEGMENT CODE\n\tRSEG B\nL:\tsjmp L\n\tEND\n");
    modify(lone);
    blockSave(lone);
    prompter.answer(platform::Answer::Yes);
    EXPECT_EQ(build->BuildActiveTarget(false), -1);
    // One box is the question and one is the save's own message. A third would mean that the build
    // reported the same failure again.
    ASSERT_EQ(boxTexts().size(), 2u);
    EXPECT_EQ(boxTexts()[0], "Source file  \"" + lone + "\" is modified.\r\nSave file before build ?");
    EXPECT_EQ(boxTexts()[1].rfind("Unable to save \"" + lone + "\"", 0), 0u) << boxTexts()[1];
    EXPECT_FALSE(std::filesystem::exists(scratch / "w/blink.obj"));
    // The failed save left the document modified, so the answer is switched to No before
    // everything is closed.
    prompter.answer(platform::Answer::No);
    app->documents().closeAllDocuments();

    const std::string folder = scratch / "p";
    std::filesystem::create_directories(folder);
    {
        // A temporary project object writes p.zpr and is gone at the end of the block;
        // OpenProject() then reads the project back from disk.
        CExecutableProject written(*projects);
        written.SetPathName(folder + "/p.zpr", false);
        written.AddModule(std::make_unique<CModule>("main.asm", "", 0, 0, 0, 1, 0, nullptr));
        written.SetDefaultAsmOptions();
        written.SetDefaultAsmIncludeDirectory();
        ASSERT_TRUE(written.DoSave(written.path()));
    }
    const std::string module = scratch.write("p/main.asm", "M\tSEGMENT CODE\n\tRSEG M\nL:\tsjmp L\n\tEND\n");
    ASSERT_NE(projects->OpenProject(folder + "/p.zpr"), nullptr);
    modify(module);
    blockSave(module);
    // The list of boxes keeps growing through the test, so the second half counts from here.
    const std::size_t before = boxTexts().size();
    prompter.answer(platform::Answer::Yes);
    EXPECT_EQ(build->BuildActiveTarget(false), -1);
    ASSERT_EQ(boxTexts().size(), before + 2) << pane().text().toStdString();
    EXPECT_EQ(boxTexts()[before].rfind("The following modules are modified", 0), 0u);
    EXPECT_EQ(boxTexts()[before + 1].rfind("Unable to save \"" + module + "\"", 0), 0u) << boxTexts()[before + 1];
    // This is the pane's whole text: no assembling or linking line follows the refusal.
    EXPECT_EQ(pane().text().toStdString(), "main.asm could not be saved: not built\n");
    EXPECT_FALSE(std::filesystem::exists(folder + "/main.obj"));
}

// The check for files changed on disk waits while a build runs (the build
// rewrites open files and lets the window repaint between its steps), and
// runs once after.
TEST_F(BuildIdeTest, TheFileChangeCheckWaitsForTheBuildAndRunsOnceAfter)
{
    ASSERT_TRUE(startIde());
    const std::string notes = scratch.write("w/notes.inc", "; notes\n");
    const std::string source = scratch.write("w/blink.asm", "B\tSEGMENT CODE\n\tRSEG B\nL:\tsjmp L\n\tEND\n");
    // The source is opened last, which makes it the active document that Build takes.
    for (const std::string &path : {notes, source})
        ASSERT_NE(app->documents().openDocumentFile(QString::fromStdString(path)), nullptr);
    settle();
    scratch.write("w/notes.inc", "; changed outside\n");
    // Moves the file's time ten seconds ahead, so the change is seen even when both writes fall
    // within one tick of the file system's clock.
    std::filesystem::last_write_time(notes, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(10));

    // Posted and not sent: the message is still in the queue when Build starts, and the build's
    // own event processing is what could deliver it too early.
    platform::postMessage(frame().handle(), WM_CHECK_FILES_CHANGED);
    prompter.answer(platform::Answer::No);
    ASSERT_TRUE(frame().commands().execute(cmd::Build));
    EXPECT_TRUE(pane().text().contains(QStringLiteral("Successful build."))) << pane().text().toStdString();
    // The streamed boxTexts()[0] is evaluated only when the check fails, and then the list has an
    // entry.
    EXPECT_TRUE(boxTexts().empty()) << boxTexts()[0];
    ASSERT_TRUE(guitest::processEventsUntil([&] { return !boxTexts().empty(); }, std::chrono::seconds(5)));
    // Gives a second, unwanted check the time to show its box before the count is taken.
    settle();
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_EQ(boxTexts()[0].rfind(notes + "\r\nhas been changed outside the editor.", 0), 0u) << boxTexts()[0];
}
