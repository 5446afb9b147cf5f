/*
 * Joins the debug session to the IDE around it. The constructor fills the hook and command slots,
 * and the destructor empties the session's own before the captured object goes. Run and caret
 * commands pass to control_, which works on the frame, breakpoints and debug views through the
 * Host adapter. Downloads go to the CPU engine when the target setting is 0 and through the
 * terminal hook otherwise. The scenes at the end drive a whole session through the same commands
 * on a small program of their own.
 */
#include "plover51/debug/session_parts.h"

#include "interfaces/optboxutil/property_string.h"
#include "interfaces/vireo8031/vireo8031.h"
#include "platform/files.h"
#include "platform/qt/command_table.h"
#include "platform/qt/document_manager.h"
#include "plover51/debug/debugger_parts.h"
#include "plover51/debug/mem_page_manager.h"
#include "plover51/debug/sfr_manager.h"
#include "plover51/debug/sfr_tree.h"
#include "plover51/debug/watch_tree.h"
#include "plover51/editor/line_markers.h"
#include "plover51/editor/source_doc.h"
#include "plover51/editor/source_view.h"
#include "plover51/make/build_parts.h"
#include "plover51/project/file_dialog.h"
#include "plover51/project/project.h"
#include "plover51/project/project_parts.h"
#include "plover51/shell/accessors.h"
#include "plover51/shell/docking_bar.h"
#include "plover51/shell/document_lookup.h"
#include "plover51/shell/frame_commands.h"
#include "plover51/shell/ide_frame.h"
#include "plover51/shell/message_boxes.h"
#include "plover51/shell/plover_app.h"
#include "plover51/shell/private_messages.h"
#include "plover51/shell/scenes.h"
#include "toolchain/common/file_kinds.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>
#include <Qsci/qsciscintilla.h>

#include <filesystem>
#include <strings.h>

namespace plover51 {

namespace {

const QString HexFilter = QStringLiteral("HEX files (.hex)|*.hex||");
const char *const ProgrammerName = "quenta";

// Letter case does not matter: /a/Main.asm and /a/main.asm count as one path. The temporary
// strings live until the comparison is done, so their c_str pointers hold.
bool samePath(const QString &a, const QString &b)
{
    return strcasecmp(a.toStdString().c_str(), b.toStdString().c_str()) == 0;
}

}  // namespace

// A bare name is looked up on the PATH, while a setting with a slash must itself be an executable
// file. An empty result means that nothing usable was found, which keeps OnLaunchProgrammer
// asking.
QString ProgrammerProgram(const std::string &setting)
{
    const QString named = QString::fromStdString(setting);
    if (named.isEmpty())
        return {};
    if (!named.contains(QLatin1Char('/')))
        return QStandardPaths::findExecutable(named);
    const QFileInfo file(named);
    return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
}

// The IDE around the session: the frame's state word and fields, its status
// bar, the source views' marks, the breakpoints and the debug views.
class DebugSessionParts::Host : public SessionHost {
public:
    Host(CPLOVERApp &app, DebuggerParts &debugger, ProjectParts &projects)
        : app_(app), debugger_(debugger), projects_(projects)
    {
    }

    bool closing() override { return app_.isClosing(); }
    int target() override { return app_.settings().target; }
    int state() override { return frame() != nullptr ? frame()->DebugState() : NoSession; }
    void setState(int state) override
    {
        if (ZIDEFrameWnd *f = frame()) {
            f->SetDebugState(state);
            // Requested after the state is set, so that the commands are updated against the new
            // state.
            f->commands().requestUpdate();
        }
    }
    // The caller gets a reference and cannot be told that there is no frame, so spare_ stands in
    // for the frame's session then.
    DebugSession &session() override { return frame() != nullptr ? frame()->session() : spare_; }
    bool fileDownloaded() override { return !app_.downloadedFile.empty(); }
    void forgetDownload() override { app_.downloadedFile.clear(); }
    void setApplicationEntry(std::uint16_t entry) override { applicationEntry = entry; }
    // Unsaved changes count only when the active document is also the one that carries the
    // execution mark; a modified document elsewhere does not matter here.
    bool activeSourceModifiedAtMark() override
    {
        ZSourceDoc *active = frame() != nullptr ? frame()->GetActiveSourceDoc() : nullptr;
        return active != nullptr && active->isModified() && samePath(active->path(), ExecutionMark().path);
    }
    // Reads the active project's assembler options, or the application's defaults when no project
    // is active. No value and an entry of 0 are different answers, since 0 is a valid address.
    std::optional<int> entryOption() override
    {
        const CExecutableProject *project = projects_.ActiveProject();
        const std::string &options = project != nullptr ? project->asmOptions() : app_.defaultOptions().asmOptions;
        int entry = 0;
        if (_GetHexProperty(options, "Entry", &entry) == 0)
            return std::nullopt;
        return entry;
    }
    void setStatus(const std::string &text) override
    {
        if (ZIDEFrameWnd *f = frame())
            f->SetMessageText(QString::fromStdString(text));
    }
    void setErrorStatus(const std::string &text) override
    {
        if (ZIDEFrameWnd *f = frame())
            f->ShowStatusError(QString::fromStdString(text));
    }
    void showOutputNote(const std::string &text) override
    {
        if (ZIDEFrameWnd *f = frame()) {
            // The message is posted and handled later, so the text travels in a shared payload
            // that outlives this call. The note goes ahead of the request to show the bar.
            platform::postMessage(f->handle(), WM_BUILD_TEXT, 0, 0,
                                  std::make_shared<platform::TextPayload>(text + "\n"));
            platform::postMessage(f->handle(), WM_SHOW_OUTPUT_BAR, 1);
        }
    }
    void showExecutionLine(const std::string &path, int line) override
    {
        ShowExecutionLine(QString::fromStdString(path), line);
    }
    void clearExecutionLine() override { ClearExecutionLine(); }
    std::optional<std::string> openSourceLineText(const std::string &path, int line) override
    {
        platform::Document *document = nullptr;
        // A line is given only for a file that is open as a source document. The lookup fills
        // document before the cast tests it, so the order of the two conditions matters.
        if (!FindOpenDocument(app_.documents(), QString::fromStdString(path), document) ||
            qobject_cast<ZSourceDoc *>(document) == nullptr)
            return std::nullopt;
        // This only schedules a repaint; the view is drawn once events run again.
        if (QWidget *view = GetFirstView(*document))
            view->update();
        return debugger_.SourceLineText(path, line);
    }
    void forgetBoardBreakpoint() override { debugger_.breakpoints().ForgetBoardBreakpoint(); }
    void markAllBreakpointLines() override { debugger_.breakpoints().MarkAllBreakpointLines(); }
    bool toggleBreakpointAtLine(const std::string &path, int line) override
    {
        return debugger_.breakpoints().ToggleBreakpointAtLine(path, line);
    }
    void markViewsStale() override
    {
        // The hook slot may be empty and the memory bar may not exist, so each is tested on its
        // own and one can be marked without the other.
        if (const auto &stale = app_.hooks().debug.markSfrViewsStale)
            stale();
        if (ZMemPageManager *bar = debugger_.memoryBar())
            bar->MarkPagesStale();
    }
    void showViews() override
    {
        if (const auto &show = app_.hooks().debug.showSfrViews)
            show();
        if (ZMemPageManager *bar = debugger_.memoryBar()) {
            // Loading comes before showing, so that the cells are filled from the page as it is
            // after the stop.
            bar->LoadActivePage();
            bar->ShowActivePage();
        }
    }
    std::uint8_t codeByte(std::uint16_t address) override
    {
        MemPageCaches *caches = debugger_.caches();
        if (caches == nullptr)
            return 0;
        std::uint8_t byte = 0;
        // The cache gives bytes only of referenced pages, so a reference is held just around the
        // read and given back at once. The byte starts at 0, which is also the answer when there
        // are no caches.
        caches->AddRef(CodeSpace, address);
        caches->ReadByte(CodeSpace, address, byte);
        caches->Release(CodeSpace, address);
        return byte;
    }
    // Handlers run inside this call, so the session state may be different when it returns.
    void runPendingMessages() override { QCoreApplication::processEvents(); }
    void postStepInto(int delayMs) override
    {
        ZIDEFrameWnd *f = frame();
        if (f == nullptr)
            return;
        // The frame is the timer's context object: if it is destroyed before the delay ends, the
        // step is dropped and the captured pointer is not used. The step runs as the ordinary
        // command.
        QTimer::singleShot(delayMs, f, [f] { f->commands().execute(cmd::StepInto); });
    }

    int applicationEntry = 0;

private:
    // Looked up anew on each use and not kept, because these parts are set up before the frame is
    // created. Callers must allow for null.
    ZIDEFrameWnd *frame() const { return app_.mainFrame(); }

    CPLOVERApp &app_;
    DebuggerParts &debugger_;
    ProjectParts &projects_;
    DebugSession spare_;
};

// control_ is built from *host_ and link_, so the class must declare both ahead of it: members are
// initialised in declaration order, whatever the order of this list.
DebugSessionParts::DebugSessionParts(CPLOVERApp &app, DebuggerParts &debugger, ProjectParts &projects,
                                     BuildParts &build)
    : app_(app),
      debugger_(debugger),
      projects_(projects),
      build_(build),
      host_(std::make_unique<Host>(app, debugger, projects)),
      link_(debugger.breakpoints()),
      control_(*host_, link_)
{
    // The functions stored from here on capture this, so the destructor has to take them out of
    // the slots again.
    IdeHooks &hooks = app_.hooks();
    hooks.debug.stopDebugging = [this] { control_.StopDebugging(); };
    hooks.debug.startSession = [this] { return control_.StartDebugSession(); };
    hooks.debug.buildAndDownload = [this] { return BuildAndDownload(); };
    hooks.debug.clearSourceMarks = [] {
        ClearBuildErrorLine();
        ClearFindLine();
    };

    CommandSlots &work = hooks.commands;
    // Makes one slot function for each command. The command is captured by value because the
    // function outlives this call.
    const auto run = [this](RunCommand command) { return [this, command] { control_.Run(command); }; };
    work.runToBreakpoint = run(RunCommand::RunToBreakpoint);
    work.runSkipBreakpoints = run(RunCommand::RunSkipBreakpoints);
    work.stepInto = run(RunCommand::StepInto);
    work.stepOver = run(RunCommand::StepOver);
    work.stepOut = run(RunCommand::StepOut);
    // At the caret's line; a busy session answers with the error beep.
    const auto atCaret = [this](void (DebugSessionControl::*operation)(const CursorRequest &)) {
        return [this, operation] {
            if (host_->state() == Busy) {
                platform::beep(platform::IconKind::Error);
                return;
            }
            // Without a source view in front there is no caret line, and the command then does
            // nothing.
            if (const std::optional<CursorRequest> request = CaretRequest())
                (control_.*operation)(*request);
        };
    };
    work.runToCursor = atCaret(&DebugSessionControl::RunToCursor);
    work.toggleBreakpoint = atCaret(&DebugSessionControl::ToggleBreakpoint);
    work.clearBreakpoints = [this] { debugger_.breakpoints().RemoveAllBreakpoints(); };
    work.showNextStatement = [this] { control_.ShowNextStatement(); };
    work.breakExecution = [this] { control_.BreakExecution(); };
    work.stopDebugging = [this] { control_.StopDebugging(); };
    work.restart = [this] { control_.Restart(); };
    // The success result is dropped here, while the hook of the same name above returns it to its
    // caller.
    work.buildAndDownload = [this] { BuildAndDownload(); };
    work.downloadHex = [this] { OnDownloadHex(); };
    work.burnEeprom = [this] { OnBurnEeprom(); };
    work.downloadAscii = [this] { OnDownloadAscii(); };
    work.launchProgrammer = [this] { OnLaunchProgrammer(); };

    // The slot may already hold another part's function. It is kept in the new one and called
    // first, so the parts form a chain and none replaces another.
    hooks.frameCreated = [this, previous = hooks.frameCreated](ZIDEFrameWnd &frame) {
        if (previous)
            previous(frame);
        onFrameCreated(frame);
    };
}

DebugSessionParts::~DebugSessionParts()
{
    IdeHooks &hooks = app_.hooks();
    hooks.debug.stopDebugging = nullptr;
    hooks.debug.startSession = nullptr;
    hooks.debug.buildAndDownload = nullptr;
    hooks.debug.clearSourceMarks = nullptr;
    CommandSlots &s = hooks.commands;
    // A command slot filled in the constructor belongs in this list too; one left out would go on
    // calling an object that no longer exists.
    for (auto *slot :
         {&s.runToBreakpoint, &s.runSkipBreakpoints, &s.stepInto, &s.stepOver, &s.stepOut, &s.runToCursor,
          &s.toggleBreakpoint, &s.clearBreakpoints, &s.showNextStatement, &s.breakExecution, &s.stopDebugging,
          &s.restart, &s.buildAndDownload, &s.downloadHex, &s.burnEeprom, &s.downloadAscii, &s.launchProgrammer})
        *slot = nullptr;
}

void DebugSessionParts::onFrameCreated(ZIDEFrameWnd &frame)
{
    // The stop arrives as a message to the frame, so control_ handles it from the frame's
    // dispatcher, with the reason or state carried in wParam passed on as it came.
    frame.dispatcher().setHandler(WM_TARGET_STOPPED, [this](const platform::Message &m) -> std::intptr_t {
        control_.OnTargetStopped(m.wParam);
        return 0;
    });
}

// Gathers what the two caret commands need: file, line, whether the text is modified, and whether
// the file already holds a breakpoint. There is no request unless a source document is active and
// the current window shows a source view.
std::optional<CursorRequest> DebugSessionParts::CaretRequest() const
{
    ZIDEFrameWnd *frame = app_.mainFrame();
    ZSourceDoc *document = frame != nullptr ? frame->GetActiveSourceDoc() : nullptr;
    auto *view = frame != nullptr && frame->mdiArea()->currentSubWindow() != nullptr
        ? qobject_cast<ZSourceView *>(frame->mdiArea()->currentSubWindow()->widget())
        : nullptr;
    if (document == nullptr || view == nullptr)
        return std::nullopt;
    CursorRequest request;
    request.path = document->path().toStdString();
    int line = 0;
    int column = 0;
    view->getCursorPosition(&line, &column);
    request.line = line + 1;
    request.modified = document->isModified();
    request.holdsBreakpoint = debugger_.breakpoints().HasBreakpointInFile(request.path);
    // The project's path is filled in only when the file is neither one of its modules nor the
    // output of one of its C modules. It stays empty when no project is active.
    if (const CExecutableProject *project = projects_.ActiveProject())
        if (project->FindModule(request.path) == nullptr && !project->IsCModuleOutput(request.path))
            request.foreignProject = project->path();
    return request;
}

// --- Loading the target ------------------------------------------------------

bool DebugSessionParts::DownloadHexFile(const std::string &chosen)
{
    // An empty choice means the program being debugged: its base path with the HEX extension.
    // BuildAndDownload relies on this.
    std::string path = chosen;
    if (path.empty())
        path = app_.debugBasePath + file_kinds::kHex;
    // Cleared before the attempt, so that a failed download does not leave the earlier file
    // counting as downloaded.
    app_.downloadedFile.clear();
    ZIDEFrameWnd *frame = app_.mainFrame();
    // Any target other than 0 is loaded through the terminal hook, and only a result of 1 counts
    // as success. An empty hook slot gives false. This path does not set downloadedFile itself.
    if (app_.settings().target != 0) {
        const auto &download = app_.hooks().tty.download;
        return download && download(path, 0) == 1;
    }
    if (VIREO8031_ReadHexFile(path.c_str()) != VIREO8031_HEX_LOADED) {
        if (frame != nullptr)
            frame->ShowStatusError(QStringLiteral("CPU engine cannot read HEX file"));
        return false;
    }
    // Recorded only once the engine has taken the file, because fileDownloaded in the host tests
    // this string for being nonempty.
    app_.downloadedFile = path;
    if (frame != nullptr)
        frame->SetMessageText(QStringLiteral("File downloaded successfully"));
    return true;
}

bool DebugSessionParts::BuildAndDownload()
{
    // Any result but 0 ends here, so a HEX file left by an earlier build is not loaded after a
    // failed one.
    if (build_.BuildActiveTarget(false) != 0)
        return false;
    return DownloadHexFile(std::string());
}

// Returns an empty string when the dialog is cancelled or nothing is selected, which the callers
// take as the sign to stop.
std::string DebugSessionParts::pickFile(const QString &title) const
{
    ZFileDialog dialog(title, true, QStringLiteral("hex"), QString(),
                       QString::fromStdString(app_.settings().workDirectory), HexFilter, 0, app_.mainFrame());
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst().toStdString();
}

void DebugSessionParts::OnDownloadHex()
{
    const std::string path = pickFile(QStringLiteral("Load a HEX file"));
    if (!path.empty())
        DownloadHexFile(path);
}

void DebugSessionParts::OnBurnEeprom()
{
    std::string path = pickFile(QStringLiteral("Burn a HEX file into Mallow EEPROM"));
    if (path.empty())
        return;
    // Target 0 is the CPU engine, which has no board to burn, so nothing is sent and
    // downloadedFile stays as it was.
    if (app_.settings().target == 0)
        return;
    app_.downloadedFile.clear();
    // The second argument selects the kind of transfer: 0 for a plain HEX download, 1 for the
    // EEPROM and 2 for text.
    if (const auto &download = app_.hooks().tty.download)
        download(path, 1);
}

void DebugSessionParts::OnDownloadAscii()
{
    // Tested before the dialog opens, so with target 0 the user is not asked for a file. The text
    // download leaves downloadedFile alone, as it loads no program.
    if (app_.settings().target == 0)
        return;
    const std::string path = pickFile(QStringLiteral("Download a ASCII (text) file"));
    if (path.empty())
        return;
    if (const auto &download = app_.hooks().tty.download)
        download(path, 2);
}

void DebugSessionParts::OnLaunchProgrammer()
{
    ZIDEFrameWnd *frame = app_.mainFrame();
    QString program;
    // Each round reads the setting again, so a file picked in the dialog passes the same test as a
    // stored one, and a file that is not executable brings the question back. The loop ends with a
    // usable program, a No or a cancelled dialog.
    for (;;) {
        const std::string setting = GetQuentaPath();
        program = ProgrammerProgram(setting);
        if (!program.isEmpty())
            break;
        // Only a name without a slash was searched for on the PATH, so only then does the message
        // say so.
        const bool bareName = setting.find('/') == std::string::npos;
        if (platform::showMessageBox("Plover51 error",
                                     "Cannot find \"" + setting + "\"" + (bareName ? " on the PATH" : "") +
                                         "\r\n(the \"Quenta Path\" setting)\r\nWould you like to search for it now?",
                                     platform::IconKind::Warning, platform::Buttons::YesNo) != platform::Answer::Yes)
            return;
        // Programs here carry no extension: every file is offered.
        ZFileDialog dialog(QStringLiteral("Find \"%1\"").arg(QString::fromLatin1(ProgrammerName)), true, QString(),
                           QString(), QString(), QStringLiteral("executable files (*)|*||"), 0, frame);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        SetQuentaPath(dialog.selectedFiles().constFirst().toStdString());
    }

    // Read before minimizing, since afterwards the frame could no longer tell which state to
    // return to.
    const bool maximized = frame != nullptr && frame->isMaximized();
    if (frame != nullptr)
        frame->showMinimized();
    const TtyHooks &tty = app_.hooks().tty;
    // Remembered so that the port is opened again at the end only if it was open before.
    const bool connected = tty.connected && tty.connected();
    // The programmer talks to the board on the same port.
    if (connected && tty.disconnect)
        tty.disconnect();
    QProcess process;
    process.setProgram(program);
    // QProcess supplies the program name itself, so the program receives its own path as argument
    // 1 and "plover51" as argument 2.
    process.setArguments({program, QStringLiteral("plover51")});
    process.start();
    // A timeout of -1 waits without limit. The IDE stands still until the programmer exits, which
    // keeps the terminal off the port for that time.
    if (process.waitForStarted(-1))
        process.waitForFinished(-1);
    else
        FormatMessageBox(MB_ICONERROR, "Cannot start \"%s\"\r\n%s", program.toStdString().c_str(),
                         process.errorString().toStdString().c_str());
    // The window and the connection are restored after a failed start as well, since both paths
    // meet here.
    if (frame != nullptr) {
        if (maximized)
            frame->showMaximized();
        else
            frame->showNormal();
    }
    if (connected && tty.connect)
        tty.connect();
}

// --- Scenes --------------------------------------------------------------------

namespace {

// Greets on the serial port, shows a pattern on P1 and counts in 30H; the
// breakpoint goes on the count.
const char *const SceneProgram = "; Greets on the serial port, then counts.\n"
                                 "SP\tDATA\t81H\n"
                                 "SCON\tDATA\t98H\n"
                                 "SBUF\tDATA\t99H\n"
                                 "P1\tDATA\t90H\n"
                                 "TI\tBIT\t99H\n"
                                 "\tCSEG\tAT\t0\n"
                                 "start:\tMOV\tSP,#60H\n"
                                 "\tMOV\tSCON,#50H\n"
                                 "\tMOV\tDPTR,#text\n"
                                 "next:\tCLR\tA\n"
                                 "\tMOVC\tA,@A+DPTR\n"
                                 "\tJZ\tdone\n"
                                 "\tMOV\tSBUF,A\n"
                                 "wait:\tJNB\tTI,wait\n"
                                 "\tCLR\tTI\n"
                                 "\tINC\tDPTR\n"
                                 "\tSJMP\tnext\n"
                                 "done:\tMOV\tP1,#5AH\n"
                                 "count:\tINC\t30H\n"
                                 "\tSJMP\tcount\n"
                                 "text:\tDB\t\"Hello from the 8051\",13,10,0\n"
                                 "\tEND\n";
constexpr int SceneBreakpointLine = 20;

// Runs events until the condition holds or the time is up. It does not tell which of the two
// happened, and a condition that is always false makes it a plain wait during which windows still
// repaint.
void settle(const std::function<bool()> &done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The scene's program in DEBUG mode, debug information on; its document,
// or null.
ZSourceDoc *sceneSession(CPLOVERApp &app)
{
    const std::string folder = QDir::homePath().toStdString() + "/scene";
    std::filesystem::create_directories(folder);
    const std::string source = folder + "/hello.asm";
    // Written afresh on each run, so that the line numbers used by the scenes match the text.
    if (platform::saveFile(source, SceneProgram) != platform::FileError::None)
        return nullptr;
    _ModifyIntProperty(app.defaultOptions().asmOptions, "GenerateDebugInfo", 1);
    // As the options dialog does: the tool chain pane shows the change.
    platform::postMessage(app.mainFrame()->handle(), WM_TOOLCHAIN_CHANGED);
    auto *document = qobject_cast<ZSourceDoc *>(app.documents().openDocumentFile(QString::fromStdString(source)));
    if (document == nullptr)
        return nullptr;
    // Lets the posted message and the new view be dealt with before the mode is switched.
    QCoreApplication::processEvents();
    return app.mainFrame()->SetIdeMode(1) ? document : nullptr;
}

}  // namespace

void RegisterSessionScenes()
{
    // The SFR bar opened after a few steps taken while it was hidden: every
    // row shows the chip's value at once, none marked changed.
    RegisterScene(QStringLiteral("sfr-mid-session"), [](CPLOVERApp &app) {
        ZIDEFrameWnd *frame = app.mainFrame();
        if (sceneSession(app) == nullptr)
            return;
        for (int step = 0; step < 4; ++step) {
            // A step may end only after the command has returned, so each one waits up to five
            // seconds for the pause before the next is given.
            frame->commands().execute(cmd::StepInto);
            settle([frame] { return frame->DebugState() == Paused; }, 5000);
        }
        // The scene is about opening the bar late, so it stops when the bar is missing or already
        // in view.
        DockingBar *sfr = frame->bar(SfrBarId);
        if (sfr == nullptr || !sfr->isHidden())
            return;
        frame->commands().execute(cmd::SfrWindow);
        QCoreApplication::processEvents();
        // Every column in sight: the empty project bar makes way.
        if (DockingBar *projects = frame->bar(ProjectManagerBarId))
            projects->hide();
        QCoreApplication::processEvents();
        // The tree's wanted width, plus twice the difference between frame and contents, plus 24
        // to spare. A hint of 300 with a frame of 210 around contents of 200 gives 344.
        if (auto *bar = sfr->findChild<ZSfrManager *>())
            frame->resizeDocks({sfr}, {bar->sfrTree()->sizeHint().width() + 2 * sfr->frameGeometry().width() -
                                       2 * sfr->geometry().width() + 24},
                               Qt::Horizontal);
        frame->resizeDocks({sfr}, {300}, Qt::Vertical);
        settle([] { return false; }, 300);
    });
    RegisterScene(QStringLiteral("debug-breakpoint"), [](CPLOVERApp &app) {
        ZIDEFrameWnd *frame = app.mainFrame();
        // Watches the byte at 30H of internal data that the program counts in: bit number -1 and
        // width 0 make it a single byte. It is added before the session starts, so that the first
        // stop can read it.
        AddWatch(std::make_unique<MEMVAL>(app.memoryPages(), IDataSpace, "count", 0x30, "", -1, 0, 0));
        ZSourceDoc *document = sceneSession(app);
        if (document == nullptr)
            return;
        // The debug layout of a first start shows none of these bars.
        DockingBar *tty = frame->bar(TtyBarId);
        DockingBar *memory = frame->bar(MemoryBarId);
        DockingBar *sfr = frame->bar(SfrBarId);
        auto *bar = sfr != nullptr ? sfr->findChild<ZSfrManager *>() : nullptr;
        if (tty == nullptr || memory == nullptr || bar == nullptr)
            return;
        tty->show();
        memory->show();
        sfr->show();
        QCoreApplication::processEvents();
        // Two stops, so that the SFR list marks what the second run changed;
        // the first one reads the watch.
        bar->tabs()->setCurrentWidget(bar->watchTree());
        const auto stopAt = [frame, document](int line) {
            if (auto *view = qobject_cast<ZSourceView *>(GetFirstView(*document)))
                view->setCursorPosition(line - 1, 0);
            frame->commands().execute(cmd::ToggleBreakpoint);
            frame->commands().execute(cmd::RunToBreakpoint);
            settle([frame] { return frame->DebugState() == Paused; }, 5000);
        };
        stopAt(SceneBreakpointLine - 1);
        bar->tabs()->setCurrentWidget(bar->sfrTree());
        if (auto *view = qobject_cast<ZSourceView *>(GetFirstView(*document)))
            view->setCursorPosition(SceneBreakpointLine - 2, 0);
        frame->commands().execute(cmd::ToggleBreakpoint);
        stopAt(SceneBreakpointLine);
        if (auto *tabs = tty->findChild<QTabWidget *>())
            tabs->setCurrentIndex(1);
        if (auto *manager = memory->findChild<ZMemPageManager *>()) {
            // The program is assembled at address 0, so page 0 of code memory shows its bytes.
            manager->OpenPage(CodeSpace, 0);
            manager->LoadActivePage();
            manager->ShowActivePage();
        }
        // P1 at the top, its change in view.
        ZSfrTree *list = bar->sfrTree();
        // An entry's index is used as its row, which relies on the list holding its top-level
        // items in the same order as Entries.
        const std::vector<MEMVAL *> entries = list->Entries();
        for (std::size_t row = 0; row < entries.size(); ++row)
            if (entries[row]->name() == "P1")
                list->scrollToItem(list->topLevelItem(static_cast<int>(row)), QAbstractItemView::PositionAtTop);
        // Room for the memory page and every column of the SFR list: the
        // build's output and the empty project bar make way.
        for (const int id : {OutputBarId, ProjectManagerBarId})
            if (DockingBar *other = frame->bar(id))
                other->hide();
        // The hidden bars must give up their space before the new sizes are asked for.
        QCoreApplication::processEvents();
        frame->resizeDocks({memory}, {190}, Qt::Vertical);
        frame->resizeDocks({tty}, {330}, Qt::Horizontal);
        frame->resizeDocks({memory, sfr}, {memory->sizeHint().width(), bar->sizeHint().width()}, Qt::Horizontal);
        QCoreApplication::processEvents();
        // Counted from 0 this is 22, the END line of the program, so the breakpoint is seen with
        // the lines after it.
        if (auto *view = qobject_cast<ZSourceView *>(GetFirstView(*document)))
            view->ensureLineVisible(SceneBreakpointLine + 2);
        // Time for the last layout and repaint to finish.
        settle([] { return false; }, 300);
    });
}

}  // namespace plover51
