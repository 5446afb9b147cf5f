// The application's commands: one table entry per id, with its text,
// accelerators, icon, handler and enable rule.
#include "petrel/editor/command_ids.h"
#include "petrel/shell/command_ids.h"
#include "petrel/shell/qt/about_dialog.h"
#include "petrel/shell/qt/child_frame.h"
#include "petrel/shell/qt/default_settings_dialog.h"
#include "petrel/shell/qt/file_dialogs.h"
#include "petrel/shell/qt/main_frame.h"
#include "petrel/shell/qt/petrel_app.h"
#include "petrel/shell/qt/petrel_help.h"
#include "platform/prompter.h"
#include "platform/qt/document_template.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QToolBar>

#include <cerrno>
#include <cstring>

namespace petrel {

namespace {

// Builds a Qt resource path from a bare name, so icon("save-all") loads
// :/petrel/icons/save-all.svg. A name with no such resource still returns a QIcon and reports no
// error; the command then just shows no picture.
QIcon icon(const char *name) { return QIcon(QStringLiteral(":/petrel/icons/%1.svg").arg(QLatin1String(name))); }

// Wraps one key press as a sequence of length one. A plain Qt::Key converts to a QKeyCombination
// without modifiers, which is why keys(Qt::Key_F7) works as well as keys(Qt::CTRL | Qt::Key_N).
QKeySequence keys(QKeyCombination combination) { return QKeySequence(combination); }

}  // namespace

// Takes a snapshot of what the enable rules look at. Nothing is cached: the rules built below call
// this each time they are asked, so a change in a job, the project or the recent lists shows at
// the next query without any notification.
ShellState CPetrelApp::State() const
{
    ShellState s;
    // The assembler, the finder and the board are plugged in and may be absent. Without an
    // assembler its three fields keep the defaults of ShellState.
    if (assembler_ != nullptr) {
        s.assemblerRunning = assembler_->IsRunning();
        s.locationCounter = assembler_->GetLocationCounter();
        s.assemblyErrors = assembler_->GetErrorCount();
    }
    s.findInFilesRunning = find_ != nullptr && find_->IsRunning();
    s.simulatorStarted = simulator_.IsStarted();
    s.simulatorRunning = simulator_.IsRunning();
    s.canStepOut = simulator_.CanStepOut();
    // An empty path is how the application stores "no project"; the Close Project command relies
    // on this by setting an empty string.
    s.projectSet = !projectPath_.empty();
    s.defaultWorkspace = defaultWorkspace_;
    s.monitorPortOpen = board_ != nullptr && board_->IsPortOpen();
    // One loop serves both recent lists, so they share the size RecentList::kSize, and the two
    // arrays in ShellState must have at least that many places.
    for (int n = 0; n < RecentList::kSize; ++n) {
        s.recentFiles[static_cast<std::size_t>(n)] = !recentFiles_.Entry(n).empty();
        s.recentWorkspaces[static_cast<std::size_t>(n)] = !recentWorkspaces_.Entry(n).empty();
    }
    return s;
}

// Fills commands_ with the table, handing the simulator and source entries to
// BuildSimulatorCommands and BuildSourceCommands. The handlers, enable rules, labels and check
// marks are lambdas that capture this and read the members when they are called, so the table must
// not be used after the application object is gone.
void CPetrelApp::BuildCommands()
{
    // The rule of the id; the command also needs the job it drives, as
    // plugged in at the time it asks.
    auto rule = [this](int id, auto... jobs) {
        // The jobs are addresses of the members that hold them, not the held pointers, so a job
        // plugged in or replaced after the table was built is still seen. The fold runs left to
        // right and stops at the first null: with no assembler, the rule for Build returns false
        // without calling IsCommandEnabled. With no jobs given, only IsCommandEnabled decides.
        return [this, id, jobs...] { return ((*jobs != nullptr) && ... && IsCommandEnabled(id, State())); };
    };
    auto &t = commands_;

    // The empty path asks the source template for a new document rather than for a file on disk.
    t.add({.id = command::New,
           .text = "&New\tCtrl+N",
           .shortcuts = {keys(Qt::CTRL | Qt::Key_N)},
           .icon = icon("new"),
           .handler = [this] { documents_.findTemplate(kind::Source)->openDocumentFile(QString()); },
           .enabled = [this] { return sourceEditor_ != nullptr; },
           .statusTip = "Opens a new source file"});
    t.add({.id = command::Open,
           .text = "&Open...\tCtrl+O",
           .shortcuts = {keys(Qt::CTRL | Qt::Key_O)},
           .icon = icon("open"),
           .handler = [this] { OnFileOpen(); },
           .enabled = [this] { return sourceEditor_ != nullptr; },
           .statusTip = "Opens a source file"});
    // Enabled for whatever MDI window is active, while OnFileClose acts only on a CChildFrame that
    // has a document.
    t.add({.id = command::Close,
           .text = "&Close",
           .handler = [this] { OnFileClose(); },
           .enabled = [this] { return mainFrame_ != nullptr && mainFrame_->MdiArea()->activeSubWindow() != nullptr; }});
    t.add({.id = command::SaveAll,
           .text = "Save A&ll",
           .icon = icon("save-all"),
           .statusTip = "Saves every source file"});
    t.add({.id = command::Exit, .text = "E&xit", .handler = [this] { mainFrame_->close(); }});
    for (int n = 0; n < RecentList::kSize; ++n) {
        // The same n serves as an int for the RecentList calls and as a std::size_t for the id
        // arrays. The lambdas capture n by value, because the loop variable has moved on by the
        // time a menu entry is chosen.
        const auto place = static_cast<std::size_t>(n);
        // A recent file needs the source editor as well as the rule of its id, whereas a recent
        // workspace needs only the rule. The label and the visibility come from the list when
        // asked, so one fixed id per place follows the list as it changes, and an empty place is
        // hidden.
        t.add({.id = command::RecentFiles[place],
               .handler = [this, n] { OpenRecentEntry(n, RecentKind::Files); },
               .enabled = [this,
                           id = command::RecentFiles[place]] { return sourceEditor_ && IsCommandEnabled(id, State()); },
               .label = [this, n] { return QString::fromStdString(recentFiles_.MenuText(n)); },
               .visible = [this, n] { return !recentFiles_.Entry(n).empty(); }});
        t.add({.id = command::RecentWorkspaces[place],
               .handler = [this, n] { OpenRecentEntry(n, RecentKind::Workspaces); },
               .enabled = rule(command::RecentWorkspaces[place]),
               .label = [this, n] { return QString::fromStdString(recentWorkspaces_.MenuText(n)); },
               .visible = [this, n] { return !recentWorkspaces_.Entry(n).empty(); }});
    }
    t.add({.id = command::OpenWorkspace, .text = "Open &Workspace", .handler = [this] { OnOpenWorkspace(); }});
    t.add({.id = command::SaveWorkspace, .text = "Sa&ve Workspace", .handler = [this] { OnSaveWorkspace(); }});
    t.add({.id = command::CloseWorkspace,
           .text = "Close Wor&kspace",
           .handler = [this] { OnCloseWorkspace(); },
           .enabled = rule(command::CloseWorkspace)});
    // The result is dropped here. OnBuild and FindInFilesCommand call the same method but stop
    // when it returns false.
    t.add({.id = command::SaveAllSources, .handler = [this] { SaveAllSources(); }});

    // One View command per window kind: one more window each time.
    const std::pair<int, const char *> views[] = {
        {command::ViewOutput, "&Output"},        {command::ViewRegisters, "&Registers"},
        {command::ViewPorts, "&Ports"},          {command::ViewDram, "&Direct Memory"},
        {command::ViewIram, "&Internal Memory"}, {command::ViewXram, "&External Memory"},
        {command::ViewWatch, "&Watch Window"},   {command::ViewControlRegisters, "&Control Registers"},
    };
    // Finds the window kind whose viewCommand is this id. Each id in views needs a row in
    // kWindowKinds, because kind is dereferenced right after the search; add the two together. If
    // two rows shared an id, the later one would win, as the search does not stop at a match.
    for (const auto &[id, text] : views) {
        const WindowKind *kind = nullptr;
        for (const WindowKind &k : kWindowKinds)
            if (k.viewCommand == id)
                kind = &k;
        // The handler keeps its own copy of the name and so does not depend on the loop's
        // variables.
        const QString name = QString::fromLatin1(kind->docName);
        t.add({.id = id, .text = text, .handler = [this, name] { OpenViewByName(name); }});
    }
    // isVisible() is false in Qt while a parent is hidden too, so the check mark is off until the
    // main frame itself is shown. The check rule tests mainFrame_ for null because it can be asked
    // before there is a frame; the handler needs one.
    t.add({.id = command::ViewToolBar,
           .text = "&Toolbar",
           .handler = [this] { mainFrame_->ToolBar()->setVisible(!mainFrame_->ToolBar()->isVisible()); },
           .checked = [this] { return mainFrame_ != nullptr && mainFrame_->ToolBar()->isVisible(); }});
    t.add({.id = command::ViewStatusBar,
           .text = "&Status Bar",
           .handler = [this] { mainFrame_->statusBar()->setVisible(!mainFrame_->statusBar()->isVisible()); },
           .checked = [this] { return mainFrame_ != nullptr && mainFrame_->statusBar()->isVisible(); }});

    t.add({.id = command::Build,
           .text = "&Build\tF7",
           .shortcuts = {keys(Qt::Key_F7)},
           .icon = icon("build"),
           .handler = [this] { OnBuild(); },
           .enabled = rule(command::Build, &assembler_),
           .statusTip = "Assembles the project"});
    t.add({.id = command::StopBuild,
           .text = "&Stop",
           .icon = icon("stop-build"),
           .handler =
               [this] {
                   // The assembler is finished before the views are refreshed, so that they draw
                   // the state after the stop.
                   assembler_->Finish();
                   RefreshAllViews();
               },
           .enabled = rule(command::StopBuild, &assembler_),
           .statusTip = "Stops the assembler"});
    // The label is rebuilt from projectPath_ at each query: a path of demo.p51 gives "&Project:
    // demo.p51", and no project leaves nothing after the colon.
    t.add({.id = command::Project,
           .text = "&Project:",
           .handler = [this] { OnSelectProject(); },
           .label = [this] { return "&Project: " + QString::fromStdString(projectPath_); }});
    // Closing is the same as setting an empty path, which makes projectSet false in the next
    // State().
    t.add({.id = command::CloseProject,
           .text = "&Close Project",
           .handler = [this] { SetProjectPath(std::string()); },
           .enabled = rule(command::CloseProject)});

    BuildSimulatorCommands();

    // The rule asks only for find_. The source editor is used solely on the branch where a source
    // view is active; otherwise the dialog opens with an empty preset.
    t.add({.id = command::FindInFiles,
           .text = "F&ind in Files",
           .icon = icon("find-in-files"),
           .handler =
               [this] {
                   // From a source view the search starts with the word at its caret.
                   if (QWidget *view = ActiveSourceView())
                       sourceEditor_->RunCommand(view, command::FindInFiles);
                   else
                       FindInFilesCommand(std::string());
               },
           .enabled = rule(command::FindInFiles, &find_),
           .statusTip = "Searches the files of a folder"});
    t.add({.id = command::Defaults, .text = "&Defaults", .handler = [this] { OnDefaults(); }});
    // The board is dereferenced without a test here and in the monitor handlers below. Their rules
    // cover that by requiring board_, so code that runs these handlers directly has to check it
    // first.
    t.add({.id = command::Download,
           .text = "&Download\tF8",
           .shortcuts = {keys(Qt::Key_F8)},
           .icon = icon("download"),
           .handler = [this] { board_->StartDownload(); },
           .enabled = rule(command::Download, &board_),
           .statusTip = "Sends the assembled program to the board"});
    t.add({.id = command::MonitorStart,
           .text = "&Start",
           .handler = [this] { board_->StartMonitor(); },
           .enabled = rule(command::MonitorStart, &board_)});
    t.add({.id = command::MonitorReset,
           .text = "&Reset",
           .handler = [this] { board_->ResetMonitor(); },
           .enabled = rule(command::MonitorReset, &board_)});
    t.add({.id = command::MonitorStop,
           .text = "S&top",
           .handler =
               [this] {
                   // The line's descriptor goes with the port: nothing waits on it.
                   linkLine_.reset();
                   board_->StopMonitor();
               },
           .enabled = rule(command::MonitorStop, &board_)});

    t.add({.id = command::ArrangeWindows, .text = "Arrange Windows", .handler = [this] { ArrangeWindows(); }});
    t.add({.id = command::Cascade, .text = "&Cascade", .handler = [this] {
               mainFrame_->MdiArea()->cascadeSubWindows();
           }});
    t.add({.id = command::TileHorizontally, .text = "&Tile", .handler = [this] {
               mainFrame_->MdiArea()->tileSubWindows();
           }});
    t.add({.id = command::About,
           .text = "&About Petrel...",
           .icon = icon("about"),
           .handler = [this] { OnAbout(); },
           .statusTip = "Shows the program's version"});
    // Made with the commands, so that F1 works in every dialog from the start.
    platform::ProgramHelp &help = PetrelHelp(*this);
    // The lambda captures the help object itself, not the local reference's name, so it stays
    // valid after this method returns as long as the object returned by PetrelHelp lives.
    t.add({.id = command::HelpTopics, .text = "&Help Topics", .handler = [&help] { help.showTopic({}); }});
    t.add({.id = command::Help, .shortcuts = {keys(Qt::Key_F1)}, .handler = [this] { OnHelp(); }});
    t.add({.id = command::ContextHelp,
           .shortcuts = {keys(Qt::SHIFT | Qt::Key_F1)},
           .handler = [&help] { help.startContextHelp(); }});

    // This step looks at sourceEditor_ while the table is being built, unlike the rules above, so
    // the editor has to be plugged in before BuildCommands runs.
    BuildSourceCommands();
}

void CPetrelApp::BuildSimulatorCommands()
{
    // No job is passed here, since simulator_ is used directly rather than through a pointer that
    // may be null. The rule of the id and a fresh State() are enough.
    auto rule = [this](int id) { return [this, id] { return IsCommandEnabled(id, State()); }; };
    auto &t = commands_;
    t.add({.id = command::StartSimulator,
           .text = "&Start Simulator\tCtrl+F5",
           .shortcuts = {keys(Qt::CTRL | Qt::Key_F5)},
           .icon = icon("start-simulator"),
           .handler =
               [this] {
                   // The session is started first, as the messages, the source at the program
                   // counter and the views all show its result.
                   simulator_.Start();
                   ShowSimulatorMessages();
                   ShowPCSource();
                   RefreshAllViews();
               },
           .enabled = rule(command::StartSimulator),
           .statusTip = "Starts the simulator at the program's start"});
    t.add({.id = command::StopSimulator,
           .text = "S&top\tShift+F5",
           .shortcuts = {keys(Qt::SHIFT | Qt::Key_F5)},
           .icon = icon("stop-simulator"),
           .handler =
               [this] {
                   simulator_.Stop();
                   RefreshAllViews();
               },
           .enabled = rule(command::StopSimulator),
           .statusTip = "Ends the simulator session"});
    t.add({.id = command::Restart,
           .text = "R&estart\tCrtl+Shift+F5",
           .shortcuts = {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_F5)},
           .handler =
               [this] {
                   // A restart is a full stop and a new start, with one refresh after both, so the
                   // views are not drawn for the stopped state in between.
                   simulator_.Stop();
                   simulator_.Start();
                   ShowSimulatorMessages();
                   ShowPCSource();
                   RefreshAllViews();
               },
           .enabled = rule(command::Restart)});
    // The true argument lets Continue, Step Into and Step Over begin a session by themselves, so
    // the user need not choose Start Simulator first.
    t.add({.id = command::Continue,
           .text = "&Continue\tF5",
           .shortcuts = {keys(Qt::Key_F5)},
           .icon = icon("continue"),
           .handler = [this] { RunSession(&CSimulator::Continue, true); },
           .enabled = rule(command::Continue),
           .statusTip = "Runs the program"});
    t.add({.id = command::StepInto,
           .text = "Step &Into\tF11",
           .shortcuts = {keys(Qt::Key_F11)},
           .icon = icon("step-into"),
           .handler = [this] { RunSession(&CSimulator::StepInto, true); },
           .enabled = rule(command::StepInto),
           .statusTip = "Runs one instruction, into calls"});
    t.add({.id = command::StepOver,
           .text = "Step &Over\tF10",
           .shortcuts = {keys(Qt::Key_F10)},
           .icon = icon("step-over"),
           .handler = [this] { RunSession(&CSimulator::StepOver, true); },
           .enabled = rule(command::StepOver),
           .statusTip = "Runs one instruction, over calls"});
    // Step Out passes false: a session that has only just been started has no routine to return
    // from.
    t.add({.id = command::StepOut,
           .text = "Step O&ut\tShift+F11",
           .shortcuts = {keys(Qt::SHIFT | Qt::Key_F11)},
           .icon = icon("step-out"),
           .handler = [this] { RunSession(&CSimulator::StepOut, false); },
           .enabled = rule(command::StepOut),
           .statusTip = "Runs to the return from the current routine"});
    // Only asks the simulator to break. It does not refresh the views itself, unlike the Stop
    // command.
    t.add({.id = command::Break,
           .text = "&Break",
           .icon = icon("break"),
           .handler = [this] { simulator_.Break(); },
           .enabled = rule(command::Break),
           .statusTip = "Stops the running program"});
    // Simulator > Coverage.
    t.add({.id = command::ToggleCoverage,
           .text = "&Display Coverage",
           .handler =
               [this] {
                   // The setting is flipped in memory and written to the profile at once, so it
                   // does not wait for the Defaults dialog: a change from true to false writes 0.
                   // No view is refreshed, as only the setting changes.
                   settings_.coverageState = !settings_.coverageState;
                   profile_.WriteInt("Settings", "CoverageState", settings_.coverageState ? 1 : 0);
               },
           .checked = [this] { return settings_.coverageState; },
           .statusTip = "Keeps the coverage display setting; the counts themselves are in the report"});
    t.add({.id = command::ClearCoverage,
           .text = "&Clear Counts",
           .handler = [this] { simulator_.ClearCoverage(); },
           .statusTip = "Sets the execution count of every code address to 0"});
    t.add({.id = command::CoverageReport,
           .text = "&Report...",
           .handler = [this] { OnCoverageReport(); },
           .statusTip = "Writes the execution count of every address that ran to a report file"});
}

// Asks for a file and has the simulator write the report there. A cancelled dialog gives an empty
// path and writes nothing.
void CPetrelApp::OnCoverageReport()
{
    // The filter pairs a label with its pattern, separated by | and closed by ||. The other file
    // prompts here use the same form.
    const QString path = AskSaveFile("REP", "Report Files (*.rep)|*.rep|All Files (*.*)|*.*||");
    if (path.isEmpty())
        return;
    // The reason shown comes from errno, so it is right only while the failed call inside
    // WriteCoverageReport is the last one to set it. Keep other calls from coming between the
    // write and this message.
    if (!simulator_.WriteCoverageReport(path.toStdString()))
        platform::showMessageBox("Petrel", std::string("Unable to open file to save report into.\n") + std::strerror(errno),
                                 platform::IconKind::Warning);
}

// Shared path of the commands that make the simulated program move. The command is a pointer to a
// CSimulator method without arguments. For example, F11 with no session calls Start, then
// StepInto, then shows the messages and, if the simulator is at rest, the source and the views.
void CPetrelApp::RunSession(void (CSimulator::*command)(), bool startFirst)
{
    // A running session is not started again, so its state is kept between steps. With startFirst
    // false the command is called whatever the state, and the caller's enable rule has to ensure
    // that there is a session.
    if (startFirst && !simulator_.IsStarted())
        simulator_.Start();
    (simulator_.*command)();
    // Messages are shown in either case, also when the command leaves the simulator running.
    ShowSimulatorMessages();
    // While the program still runs there is no settled program counter to show, so the source and
    // the views are left alone.
    if (!simulator_.IsRunning()) {
        ShowPCSource();
        RefreshAllViews();
    }
}

// Adds the commands that act on the active source view. They are kept as rows of data because they
// share one handler and one enable rule, which differ only in the id passed to the source editor.
void CPetrelApp::BuildSourceCommands()
{
    namespace source = cmd;
    // A row of the table below. icon and tip may be nullptr for none, and shortcuts may be empty;
    // text is set in each row.
    struct Entry {
        int id;
        const char *text;
        QList<QKeySequence> shortcuts;
        const char *icon;
        const char *tip;
    };
    // The text after the tab names only the first shortcut, and further ones work without being
    // shown: Undo displays Ctrl+Z but also answers to Alt+Backspace. When a first shortcut
    // changes, its text has to be changed by hand too.
    const Entry entries[] = {
        {source::Assemble, "&Assemble\tCtrl+F7", {keys(Qt::CTRL | Qt::Key_F7)}, "assemble", "Assembles this source"},
        {source::ToggleBreakpoint,
         "Toggle Break &Point\tF9",
         {keys(Qt::Key_F9)},
         "breakpoint",
         "Sets or clears a breakpoint on the caret's line"},
        {source::RemoveAllBreakpoints, "Remove &All Break Points", {}, nullptr, nullptr},
        {source::RunToCursor,
         "&Run to Cursor\tCtrl+F10",
         {keys(Qt::CTRL | Qt::Key_F10)},
         "run-to-cursor",
         "Runs the program to the caret's line"},
        {source::AddWatch, "Add &Watch...", {}, nullptr, nullptr},
        {source::Save, "&Save\tCtrl+S", {keys(Qt::CTRL | Qt::Key_S)}, "save", "Saves this source"},
        {command::SaveAs, "Save &As...", {}, nullptr, nullptr},
        {source::Print, "&Print...\tCtrl+P", {keys(Qt::CTRL | Qt::Key_P)}, "print", "Prints this source"},
        {source::PrintPreview, "Print Pre&view", {}, nullptr, nullptr},
        {source::Undo,
         "&Undo\tCtrl+Z",
         {keys(Qt::CTRL | Qt::Key_Z), keys(Qt::ALT | Qt::Key_Backspace)},
         nullptr,
         nullptr},
        {source::Redo, "&Redo\tCtrl+Y", {keys(Qt::CTRL | Qt::Key_Y)}, nullptr, nullptr},
        {source::Cut,
         "Cu&t\tCtrl+X",
         {keys(Qt::CTRL | Qt::Key_X), keys(Qt::SHIFT | Qt::Key_Delete)},
         "cut",
         "Moves the selection to the clipboard"},
        {source::Copy,
         "&Copy\tCtrl+C",
         {keys(Qt::CTRL | Qt::Key_C), keys(Qt::CTRL | Qt::Key_Insert)},
         "copy",
         "Copies the selection to the clipboard"},
        {source::Paste,
         "&Paste\tCtrl+V",
         {keys(Qt::CTRL | Qt::Key_V), keys(Qt::SHIFT | Qt::Key_Insert)},
         "paste",
         "Inserts the clipboard's text"},
        {source::Find, "&Find...\tCtrl+F", {keys(Qt::CTRL | Qt::Key_F)}, nullptr, nullptr},
        {source::Replace, "R&eplace...", {}, nullptr, nullptr},
    };
    for (const Entry &e : entries) {
        // Null pointers in a row are turned into an empty icon and an empty tip here, so they do
        // not reach the command table.
        platform::CommandSpec spec{.id = e.id,
                                   .text = e.text,
                                   .shortcuts = e.shortcuts,
                                   .icon = e.icon != nullptr ? icon(e.icon) : QIcon(),
                                   .statusTip = e.tip != nullptr ? e.tip : ""};
        // This is decided once, while the table is built. A row that the editor does not handle,
        // or any row when there is no editor, is still added with its text and keys but without a
        // handler or rule from here.
        if (sourceEditor_ != nullptr && sourceEditor_->HandlesCommand(e.id)) {
            // Copied because e refers into the local array, which is gone when the handler runs.
            const int id = e.id;
            // The view is looked up at the time of the call, since the active window changes after
            // the table is built. If no source view is active, the command does nothing.
            spec.handler = [this, id] {
                if (QWidget *view = ActiveSourceView())
                    sourceEditor_->RunCommand(view, id);
            };
            // Asks the editor about this particular view, not the IsCommandEnabled that takes a
            // ShellState. Without a source view the answer is false and the editor is not asked.
            spec.enabled = [this, id] {
                QWidget *view = ActiveSourceView();
                return view != nullptr && sourceEditor_->IsCommandEnabled(view, id);
            };
        }
        commands_.add(std::move(spec));
    }
}

// Chooses the help by where the user is: the word at the caret in a source view, otherwise the
// topic of the active MDI window's widget, and the main frame's topic when no window is active.
void CPetrelApp::OnHelp()
{
    platform::ProgramHelp &help = PetrelHelp(*this);
    if (QWidget *view = ActiveSourceView()) {
        help.showKeyword(QString::fromStdString(sourceEditor_->WordAtCaret(view)));
        return;
    }
    QMdiSubWindow *active = mainFrame_ != nullptr ? mainFrame_->MdiArea()->activeSubWindow() : nullptr;
    help.showTopicOf(active != nullptr ? active->widget() : mainFrame_.get());
}

void CPetrelApp::OnFileOpen()
{
    const QString path =
        AskOpenFile("A51", "Assemler Files (*.a51)|*.a51|Project Files (*.p51)|*.p51|All Files (*.*)|*.*||");
    if (path.isEmpty())
        return;
    // A file enters the recent list only after it has opened, so a failed open leaves no entry. A
    // project file picked here goes through OpenSourceFile like any other and does not become the
    // current project; OnSelectProject does that.
    if (OpenSourceFile(path) != nullptr)
        AddToRecentList(path.toStdString(), RecentKind::Files);
}

void CPetrelApp::OnFileClose()
{
    // qobject_cast gives null both for no active window and for a window that is not a
    // CChildFrame, so one test covers both. The document is closed, not just the frame.
    auto *frame = qobject_cast<CChildFrame *>(mainFrame_->MdiArea()->activeSubWindow());
    if (frame != nullptr && frame->Document() != nullptr)
        CloseDocument(frame->Document());
}

void CPetrelApp::OnSelectProject()
{
    // Cancelling gives an empty path, which must not reach SetProjectPath, as an empty path there
    // means closing the project.
    const QString path = AskOpenFile("P51", "Project Files (*.p51)|*.p51|All Files (*.*)|*.*||");
    if (!path.isEmpty())
        SetProjectPath(path.toStdString());
}

// Needs assembler_, which the Build rule guarantees. The order is to end the simulator session,
// save, then assemble.
void CPetrelApp::OnBuild()
{
    // The session ends before the saving, so it stays ended even when a save fails and the build
    // is given up.
    if (simulator_.IsStarted())
        simulator_.Stop();
    if (!SaveAllSources())
        return;
    // The assembler is given just the project path, not the editors' text, which is why the
    // sources are saved first. It may still be running when the views are refreshed; State()
    // reports that through assemblerRunning.
    assembler_->Start(projectPath_);
    RefreshAllViews();
}

// preset is the text the dialog starts with, and may be empty. Needs find_, which the menu
// command's rule checks.
void CPetrelApp::FindInFilesCommand(const std::string &preset)
{
    // The order of the tests matters: a cancelled dialog returns before any source is saved, and a
    // failed save returns before the search starts.
    if (!find_->RunDialog(preset) || !SaveAllSources())
        return;
    find_->Start();
    ShowOutputWindow();
}

void CPetrelApp::OnDefaults()
{
    // The dialog gets the radix separately because it is kept in radix_, not in settings_.
    DefaultSettingsDialog dialog(settings_, radix_.DefaultRadix(), mainFrame_.get());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Members change only after the dialog is accepted, so cancelling leaves settings, radix and
    // profile as they were. The current settings are passed to Values, which returns the full set
    // to keep.
    settings_ = dialog.Values(settings_);
    radix_.SetDefaultRadix(dialog.DefaultRadix());
    // The simulator has to be told of the processor type, since changing settings_ alone does not
    // reach it. The refresh comes last so that the views are drawn with the new radix and type.
    simulator_.SetProcessorType(settings_.processorType);
    WriteDefaultSettings(profile_, settings_);
    RefreshAllViews();
}

void CPetrelApp::OnAbout()
{
    AboutDialog dialog(mainFrame_.get());
    dialog.exec();
}

}  // namespace petrel
