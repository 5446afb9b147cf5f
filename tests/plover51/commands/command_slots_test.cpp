// The frame's commands whose work the project manager, the build and the
// TTY bar do, in the main IDE put together as the program does and started
// offscreen: each is disabled until its rule holds, then enabled, and
// reaches its part.

#include "plover51/make/build_parts.h"
#include "plover51/commands/frame_command_parts.h"
#include "plover51/output/output_panes.h"
#include "plover51/output/output_parts.h"
#include "plover51/project/project_manager.h"
#include "plover51/project/project_parts.h"
#include "plover51/project/project_tree.h"
#include "plover51/shell/file_kind.h"
#include "plover51/shell/frame_commands.h"
#include "plover51/board/tty_parts.h"

#include "editor_fixture.h"

#include "platform/files.h"
#include "platform/qt/command_table.h"
#include "platform/qt/gui_test_support.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTimer>
#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

using namespace plover51;
using namespace plover51::test;
namespace fs = std::filesystem;

namespace {

// Runs the frame's commands against real project, output, TTY and build parts and checks when each
// is enabled and what it does to files, modules and dialogs. The fixture writes small projects
// into a scratch folder, opens them through the project manager and selects a module; run() then
// executes a command and closes the modal dialogs it shows. All this happens on one thread, so
// dialogs are handled from timers and queued work is finished by settle(). The large test is a
// sequence over two shared projects, in which the order of the rows matters.
constexpr char Code[] = "M\tSEGMENT CODE\n\tRSEG M\nL:\tsjmp L\n\tEND\n";

std::string readFile(const std::string &path)
{
    return platform::readWholeFile(path, platform::kMaxTextFileBytes).bytes;
}

class CommandSlotsTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // The order matters: BuildParts and FrameCommandParts are given a reference to the project
        // parts, which must therefore exist first.
        configure = [this](IdeHooks &) {
            projects = std::make_unique<ProjectParts>(*app, nullptr);
            output = std::make_unique<OutputParts>(*app);
            tty = std::make_unique<TtyParts>(*app);
            build = std::make_unique<BuildParts>(*app, *projects);
            commands = std::make_unique<FrameCommandParts>(*app, *projects);
        };
        ASSERT_TRUE(start());
    }
    // The parts let go of the application's hooks while it is there.
    void TearDown() override
    {
        // The commands and the build refer to the project parts, so they go before them.
        commands.reset();
        build.reset();
        tty.reset();
        projects.reset();
        output.reset();
        EditorTest::TearDown();
    }

    bool enabled(int id)
    {
        // The enabled states are worked out anew here; without this the action would show the
        // state of an earlier update.
        frame().commands().update();
        return frame().commands().action(id)->isEnabled();
    }
    // Runs the command; the title of the first modal dialog it showed,
    // empty without one. Its dialogs are cancelled, or confirmed as they
    // stand.
    std::string run(int id, bool accept = false)
    {
        std::string title;
        QTimer timer;
        // The timer repeats, so a dialog that follows the first is closed as well. Without it a
        // modal dialog would keep execute() from returning.
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                // Later ticks may meet the same dialog again or another one; only the first title
                // is kept.
                if (title.empty())
                    title = dialog->windowTitle().toStdString();
                QDialogButtonBox *buttons = dialog->findChild<QDialogButtonBox *>();
                // Clicking OK runs whatever is connected to the button, as a user's click would.
                // accept() serves only dialogs without such a button.
                QPushButton *ok = buttons != nullptr ? buttons->button(QDialogButtonBox::Ok) : nullptr;
                if (!accept)
                    dialog->reject();
                else if (ok != nullptr)
                    ok->click();
                else
                    dialog->accept();
            }
        });
        timer.start();
        EXPECT_TRUE(frame().commands().execute(id)) << id;
        // The timer is still running here, so a dialog opened by queued work is closed too.
        settle();
        return title;
    }
    static void settle()
    {
        // Work counts as finished after three quiet rounds in a row, since handling one message
        // may post another. Two quiet rounds and then a message start the count again at 0. The
        // limit of 1000 rounds ends the loop even if messages never stop.
        for (int idle = 0, rounds = 0; idle < 3 && rounds < 1000; ++rounds) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            idle = platform::pumpMessages() ? 0 : idle + 1;
        }
    }
    // A saved project Work/<name>/<name>.zpr whose modules hold code.
    CExecutableProject *project(const std::string &name, std::initializer_list<const char *> modules)
    {
        const std::string folder = scratch / ("Work/" + name);
        fs::create_directories(folder);
        // This object only serves to write the project file and ends with the function. The
        // pointer returned is the project that the manager opened from that file, so callers work
        // with one loaded the usual way.
        CExecutableProject made(*projects);
        made.SetPathName(folder + "/" + name + ".zpr", false);
        for (const char *m : modules) {
            // The modules can share one source text because its segment is relocatable and its
            // label is not public, so two of them link into one program without a clash.
            made.AddModule(std::make_unique<CModule>(m, "", 0, 0, 0, GetFileKind(m), 0, nullptr));
            scratch.write("Work/" + name + "/" + m, Code);
        }
        // The options must be set before DoSave, or the file that is opened again would lack them.
        made.SetDefaultAsmOptions();
        made.SetDefaultAsmIncludeDirectory();
        EXPECT_TRUE(made.DoSave(made.path()));
        CExecutableProject *opened = projects->OpenProject(made.path());
        settle();
        return opened;
    }
    ZProjectManager &bar() { return *projects->projectManager(); }
    // Selects the module's node alone in the shown tree.
    void select(CProject &owner, const CModule &module)
    {
        bar().SelectTab(bar().IndexOf(&owner));
        CProjectView &view = *bar().GetProjectView(bar().IndexOf(&owner));
        // The module commands work on the selection, so a node left selected from an earlier step
        // would be copied or cut along with this one.
        view.clearSelection();
        // The module must belong to this project, since the node found is used without a check.
        view.FindNode(&module)->setSelected(true);
    }
    std::string buildText() { return output->outputBar()->buildPane()->text().toStdString(); }

    std::unique_ptr<ProjectParts> projects;
    std::unique_ptr<OutputParts> output;
    std::unique_ptr<TtyParts> tty;
    std::unique_ptr<BuildParts> build;
    std::unique_ptr<FrameCommandParts> commands;
};

}  // namespace

TEST_F(CommandSlotsTest, EachCommandIsEnabledUnderItsRuleAndReachesItsPart)
{
    using namespace cmd;
    const int all[] = {Build,
                       MakeLibrary,
                       RebuildAll,
                       Clean,
                       ProjectCompileOptions,
                       ProjectAssemblyOptions,
                       ModuleProperties,
                       ImportModules,
                       CreateModule,
                       OpenModules,
                       SaveModules,
                       SaveAllModules,
                       CloseModules,
                       DeleteModules,
                       CutModules,
                       CopyModules,
                       PasteModules,
                       CloseProject,
                       TtyOptions};
    // No project, no source, the simulator as the target.
    for (const int id : all)
        EXPECT_FALSE(enabled(id)) << id;
    // These two need neither a project nor an open source, so they are left out of the list above.
    EXPECT_TRUE(enabled(SetProjectActive));
    EXPECT_TRUE(enabled(RunPreprocessor));

    CExecutableProject *serial = project("serial", {"uart.asm"});
    CExecutableProject *blinky = project("blinky", {"main.asm", "timer.asm"});
    ASSERT_NE(serial, nullptr);
    ASSERT_NE(blinky, nullptr);
    // blinky is made active explicitly, because the build rows expect its output files. serial
    // stays inactive until the SetProjectActive row.
    projects->SetActiveProject(blinky);
    // Valid as long as the module is in blinky, which is up to the CutModules row. No row after
    // that one may use it.
    CModule &main = *blinky->modules()[0];
    select(*blinky, main);
    const std::string hex = scratch / "Work/blinky/blinky.hex";

    // In order: each row starts from what the rows before it left.
    const struct {
        int id;
        std::string dialog;  // the title of the dialog it shows, if any
        // Empty where the dialog is cancelled and its title is all there is to check.
        // DeleteModules has one all the same, to show that cancelling keeps both modules.
        std::function<bool()> reached;
    } rows[] = {
        {Build, "", [&] { return fs::exists(hex) && buildText().find("Successful build.") != std::string::npos; }},
        {Clean, "", [&] { return !fs::exists(hex); }},
        {RebuildAll, "", [&] { return fs::exists(hex); }},
        {MakeLibrary, "", [&] { return fs::exists(scratch / "Work/blinky/blinky.lib"); }},
        {ProjectCompileOptions, "C Build Options - blinky.zpr", {}},
        {ProjectAssemblyOptions, "Assembly Build Options - blinky.zpr", {}},
        {ModuleProperties, "Properties of Module \"main.asm\"", {}},
        {CreateModule, "Create New Module", {}},
        {ImportModules, "Import module(s) to project \"blinky.zpr\"", {}},
        {DeleteModules, "Delete Module Options", [&] { return blinky->modules().size() == 2; }},
        {OpenModules, "", [&] { return main.IsOpen(); }},
        {SaveModules, "",
         [&] {
             // The open module was changed before the command.
             return !main.IsModified() && readFile(main.GetPath()).find("; saved") != std::string::npos;
         }},
        {SaveAllModules, "", [&] { return !main.IsModified(); }},
        {CloseModules, "", [&] { return !main.IsOpen(); }},
        {CopyModules, "", [&] { return bar().clipboard() != nullptr && bar().clipboard()->modules().size() == 1; }},
        {CutModules, "", [&] { return blinky->modules().size() == 1; }},
        {PasteModules, "Add Modules", [&] { return serial->FindModule(scratch / "Work/serial/main.asm") != nullptr; }},
        {SetProjectActive, "", [&] { return projects->ActiveProject() == serial; }},
        {CloseProject, "", [&] { return bar().GetTabCount() == 1; }},
    };
    // The rows build on each other: Clean needs the hex file from Build, RebuildAll must make it
    // again, the save and close rows need the module that OpenModules opened, and PasteModules
    // takes what CutModules put on the clipboard.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.id);
        // Both save commands need something to save, so the text is changed before each of them.
        // The ASSERT makes sure that the module sees the change in its document; otherwise the
        // check after the save would prove nothing.
        if (row.id == SaveModules || row.id == SaveAllModules) {
            for (platform::Document *document : app->documents().documents())
                if (auto *source = qobject_cast<ZSourceDoc *>(document))
                    source->buffer().append(QStringLiteral("; saved\n"));
            ASSERT_TRUE(main.IsModified());
        }
        // By now main has left blinky and cannot be selected, so these rows show serial's tab
        // instead. CloseProject takes the tab as the row before left it.
        if (row.id == PasteModules || row.id == SetProjectActive)
            bar().SelectTab(bar().IndexOf(serial));
        else if (row.id != CloseProject)
            select(*blinky, main);
        EXPECT_TRUE(enabled(row.id));
        // Only the paste is confirmed, since its result depends on it. Any other dialog is
        // cancelled, so it leaves the projects as the next row expects them.
        EXPECT_EQ(run(row.id, row.id == PasteModules), row.dialog);
        if (row.reached) {
            EXPECT_TRUE(row.reached());
        }
    }

    // TTY Options: only with a board as the target.
    EXPECT_FALSE(enabled(TtyOptions));
    // Changes only the setting that the rule reads; enabled() updates the commands itself, so no
    // message is needed.
    app->settings().target = 1;
    EXPECT_TRUE(enabled(TtyOptions));
    EXPECT_EQ(run(TtyOptions), "TTY Settings");

    // The preprocessor writes its expanded copy beside the source.
    const std::string source = scratch.write("Work/lone.asm", "#define N 3\n\tmov a,#N\n");
    // Called through the hook with a path, which avoids the file dialog that the next test covers.
    const std::optional<std::string> expanded = app->hooks().commands.runPreprocessor(source);
    ASSERT_TRUE(expanded);
    EXPECT_EQ(*expanded, scratch / "Work/lone.xas");
    EXPECT_NE(readFile(*expanded).find("mov a,#3"), std::string::npos) << readFile(*expanded);
}

TEST_F(CommandSlotsTest, RunPreprocessorOffersToSaveTheActiveSourceThenOpensTheOutput)
{
    const struct {
        const char *name;
        platform::Answer answer;
        bool saved;
    } rows[] = {{"kept", platform::Answer::No, false}, {"saved", platform::Answer::Yes, true}};
    // Each row has its own file names, so the second round does not meet documents left open by
    // the first.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const std::string source = scratch.write(std::string("Work/") + row.name + ".asm", "#define N 3\n\tmov a,#N\n");
        const std::string output = scratch / (std::string("Work/") + row.name + ".xas");
        // Drops the question of the round before, so that exactly one is expected in each.
        prompter.clear();
        auto *document = qobject_cast<ZSourceDoc *>(app->documents().openDocumentFile(QString::fromStdString(source)));
        ASSERT_NE(document, nullptr);
        // The new line exists only in the editor's buffer. Whether it reaches the expanded output
        // therefore shows whether the file was saved first.
        document->buffer().append(QStringLiteral("\tmov b,#N\n"));
        ASSERT_TRUE(document->isModified());

        // The dialog starts at the active source; OK takes it.
        std::string title;
        QString proposed;
        // Must be set up before the command runs, because execute() waits in the dialog.
        guitest::onNextModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle().toStdString();
            proposed = dialog->selectedFiles().value(0);
            // accept() is protected in QFileDialog but public in QDialog. As it is virtual, the
            // file dialog's own version still runs through the base pointer.
            static_cast<QDialog *>(dialog)->accept();
        });
        prompter.answer(row.answer);
        ASSERT_TRUE(frame().commands().execute(cmd::RunPreprocessor));
        settle();
        EXPECT_EQ(title, "Select preprocessor source file");
        EXPECT_EQ(proposed.toStdString(), source);
        ASSERT_EQ(boxTexts().size(), 1U);
        EXPECT_EQ(boxTexts()[0], "Source file  \"" + source + "\" is modified.\r\nSave file before build ?");
        EXPECT_EQ(document->isModified(), !row.saved);
        // After No the file on disk still lacks the added line; after Yes it has it.
        EXPECT_EQ(readFile(source).find("mov b") != std::string::npos, row.saved);

        // The preprocessed disk copy is what opens in the editor.
        ZSourceDoc *opened = nullptr;
        // The output is looked up by its path, as the source is open as a document too.
        for (platform::Document *each : app->documents().documents())
            if (each->path() == QString::fromStdString(output))
                opened = qobject_cast<ZSourceDoc *>(each);
        ASSERT_NE(opened, nullptr);
        const std::string expanded = opened->text().toStdString();
        EXPECT_NE(expanded.find("mov a,#3"), std::string::npos) << expanded;
        // With No the preprocessor has read the old file, so only mov a,#3 appears. With Yes the
        // added line is there as well, expanded to mov b,#3.
        EXPECT_EQ(expanded.find("mov b,#3") != std::string::npos, row.saved) << expanded;
    }
}
