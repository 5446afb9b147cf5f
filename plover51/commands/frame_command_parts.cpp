/*
 * Gives the commands of the main frame their work. When a frame is created, a hook goes through
 * its command table and puts each command in again with a handler, a test for being enabled and,
 * for one of them, a tick. Some handlers do the work here; others call through a slot in the
 * application's hooks, which may be filled later. The tests mostly rest on a fresh snapshot of the
 * IDE state, so no enabled flag is stored that could go stale. Handlers look up the main frame
 * when they run and do without it if there is none. The scenes at the end open the same dialogs
 * and help topics without a user's clicks.
 */
#include "plover51/commands/frame_command_parts.h"

#include "interfaces/optboxutil/property_string.h"
#include "platform/qt/command_table.h"
#include "platform/qt/document_manager.h"
#include "plover51/commands/customize_dialog.h"
#include "plover51/editor/editor_options_dlg.h"
#include "plover51/editor/print_dialogs.h"
#include "plover51/editor/source_doc.h"
#include "plover51/editor/source_frame.h"
#include "plover51/editor/source_printer.h"
#include "plover51/editor/source_view.h"
#include "plover51/editor/syntax_coloring_dlg.h"
#include "plover51/output/find_in_files_dlg.h"
#include "plover51/project/file_dialog.h"
#include "plover51/project/project_parts.h"
#include "plover51/shell/accessors.h"
#include "plover51/shell/doc_templates.h"
#include "plover51/shell/frame_commands.h"
#include "plover51/shell/ide_frame.h"
#include "plover51/shell/ide_help.h"
#include "plover51/shell/message_boxes.h"
#include "plover51/shell/plover_app.h"
#include "plover51/shell/private_messages.h"
#include "plover51/shell/profile.h"
#include "plover51/shell/scenes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>

#include <cmath>
#include <strings.h>

namespace plover51 {

namespace {

// Labels and patterns alternate, divided by a bar, and a double bar ends the list. A new kind of
// file needs both halves of its pair, or the later entries shift by one.
const QString SourceFilter = QStringLiteral(
    "C files (*.c;*.h)|*.c; *.h|Assembly files (*.asm;*.src;*.inc)|*.asm; *.src; *.inc|All files (*.*)|*.*||");

// The source frames of the MDI area: children that show a source document.
QList<ZSourceFrame *> sourceFrames(const QMdiArea &area)
{
    // The cast gives null for children of another class, so the document is asked for only from
    // source frames. A source frame whose document is not a source is left out too.
    QList<ZSourceFrame *> frames;
    for (QMdiSubWindow *child : area.subWindowList())
        if (auto *frame = qobject_cast<ZSourceFrame *>(child);
            frame != nullptr && qobject_cast<ZSourceDoc *>(frame->document()) != nullptr)
            frames.append(frame);
    return frames;
}

// The open sources, guarded: a save's message box runs an event loop in
// which any of them may close.
QList<QPointer<ZSourceDoc>> openSources(CPLOVERApp &app)
{
    // A list of its own, so documents that open or close while a caller works through it do not
    // disturb the loop. Callers test each entry again with stillOpen just before they use it.
    QList<QPointer<ZSourceDoc>> sources;
    for (platform::Document *document : app.documents().documents())
        if (auto *source = qobject_cast<ZSourceDoc *>(document))
            sources.append(source);
    return sources;
}

// Still open: not gone, and not closed and waiting to go.
bool stillOpen(CPLOVERApp &app, const QPointer<ZSourceDoc> &source)
{
    return !source.isNull() && app.documents().documents().contains(source.data());
}

// Tile Horizontally puts the windows one above the other, Tile Vertically
// side by side, each over the whole other direction.
void tile(QMdiArea &area, bool horizontally)
{
    // Minimised windows keep their place and take no share of the space. With none left to tile
    // the function stops here, which also keeps the divisions below from dividing by zero.
    QList<QMdiSubWindow *> shown;
    for (QMdiSubWindow *child : area.subWindowList())
        if (!child->isMinimized())
            shown.append(child);
    if (shown.isEmpty())
        return;
    const QRect space = area.viewport()->rect();
    const int n = static_cast<int>(shown.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow *child = shown.at(i);
        // A maximised window has to leave that state before it is given a geometry of its own.
        child->showNormal();
        // The position multiplies before it divides, so rounding does not add up from window to
        // window. With a height of 500 and three windows the tops are 0, 166 and 333, each window
        // 166 high, and the spare pixels stay as narrow gaps.
        if (horizontally)
            child->setGeometry(0, space.height() * i / n, space.width(), space.height() / n);
        else
            child->setGeometry(space.width() * i / n, 0, space.width() / n, space.height());
    }
}

// Minimised windows in a row along the bottom of the area.
void arrangeIcons(QMdiArea &area)
{
    // Each window starts where the one before it ended, with its lower edge on the bottom of the
    // viewport. In an area 600 high, icons of 160 by 30 go to (0, 570), (160, 570) and (320, 570).
    // Windows that are not minimised are passed over and take no room in the row.
    int x = 0;
    const int bottom = area.viewport()->height();
    for (QMdiSubWindow *child : area.subWindowList()) {
        if (!child->isMinimized())
            continue;
        child->move(x, bottom - child->height());
        x += child->width();
    }
}

// The Window menu ends with the open windows, the active one ticked.
void listOpenWindows(QMenu &menu, QMdiArea &area)
{
    // The property tells the entries made here from the fixed ones of the menu. Each time the menu
    // is about to show, the marked ones go and are built anew, so titles, order and tick are
    // current.
    const char *const mark = "openWindow";
    // actions() returns a list of its own, so taking an entry out of the menu does not upset the
    // loop. The entry itself is deleted later, from the event loop, in case it is still in use
    // further up the call.
    for (QAction *entry : menu.actions())
        if (entry->property(mark).toBool()) {
            menu.removeAction(entry);
            entry->deleteLater();
        }
    const QList<QMdiSubWindow *> children = area.subWindowList();
    if (children.isEmpty())
        return;
    // The separator carries the mark as well; without it, one more separator would stay behind at
    // each showing of the menu. With no windows open none is added.
    menu.addSeparator()->setProperty(mark, true);
    int n = 0;
    for (QMdiSubWindow *child : children) {
        // An ampersand in a menu text marks the shortcut letter, so those in the title are doubled
        // to show as themselves. The second window, titled "R&D.c", becomes "&2 R&&D.c": 2 is its
        // shortcut key and the title reads as it should.
        QString title = child->windowTitle();
        QAction *entry = menu.addAction(
            QStringLiteral("&%1 %2").arg(++n).arg(title.replace(QLatin1Char('&'), QStringLiteral("&&"))));
        entry->setProperty(mark, true);
        entry->setCheckable(true);
        entry->setChecked(child == area.currentSubWindow());
        // The entry can outlive its window, so it holds a guarded pointer and does nothing once
        // the window is gone.
        QObject::connect(entry, &QAction::triggered, &area, [&area, window = QPointer<QMdiSubWindow>(child)] {
            if (!window.isNull())
                area.setActiveSubWindow(window);
        });
    }
}

}  // namespace

FrameCommandParts::FrameCommandParts(CPLOVERApp &app, ProjectParts &projects) : app_(app), projects_(projects)
{
    // The hook has one place for a function, so the one already there is kept and called first;
    // dropping it would cut off whoever set it before. The new function holds this object, which
    // therefore has to live for as long as frames can be created.
    app_.hooks().frameCreated = [this, previous = app_.hooks().frameCreated](ZIDEFrameWnd &frame) {
        if (previous)
            previous(frame);
        onFrameCreated(frame);
    };
}

FrameCommandParts::~FrameCommandParts() = default;

IdeState FrameCommandParts::CurrentIdeState() const
{
    // Built anew at each call from the settings, the projects and the frame. The enabling rules
    // call this for each command they test, so it should stay cheap and change nothing.
    IdeState state;
    state.target = app_.settings().target;
    state.fileDownloaded = !app_.downloadedFile.empty();
    state.projectTabs = !projects_.OpenProjects().empty();
    state.activeProject = state.activeExecutableProject = projects_.ActiveProject() != nullptr;
    // The project's hook may be unset, or set and return null. In both cases the application's
    // default list decides whether there are breakpoints.
    const auto &activeList = app_.hooks().project.activeBreakpointList;
    const BreakpointList *breakpoints = activeList ? activeList() : nullptr;
    state.breakpoints = !(breakpoints != nullptr ? *breakpoints : app_.defaultBreakpoints()).empty();
    // Without a main frame the mode, debug and window fields keep the defaults of IdeState, and
    // the fields above are still filled.
    if (const ZIDEFrameWnd *frame = app_.mainFrame()) {
        state.ideMode = frame->IdeMode();
        state.debugState = frame->DebugState();
        state.skipping = frame->session().skipping;
        const QList<ZSourceFrame *> frames = sourceFrames(*frame->mdiArea());
        state.sourceFrames = static_cast<int>(frames.size());
        // The current window counts only if it is among the source frames found above. Another
        // kind of child, or no child at all, leaves sourceFrameActive false.
        QMdiSubWindow *active = frame->mdiArea()->currentSubWindow();
        state.sourceFrameActive = active != nullptr && frames.contains(qobject_cast<ZSourceFrame *>(active));
    }
    return state;
}

void FrameCommandParts::onFrameCreated(ZIDEFrameWnd &frame)
{
    platform::CommandTable &commands = frame.commands();
    // The rule captures the id by value and takes the state when it is asked, not when the command
    // is set up.
    const auto rule = [this](int id) { return [this, id] { return IsCommandEnabled(id, CurrentIdeState()); }; };
    const auto own = [&](int id, std::function<void()> handler, std::function<bool()> enabled = {},
                         std::function<bool()> checked = {}) {
        // Text, shortcuts and icon come from the action already in the table under this id, so the
        // command must have been put there before this runs. Only its behaviour is supplied here.
        const QAction *action = commands.action(id);
        platform::CommandSpec spec{id, action->text(), action->shortcuts(), action->icon(), std::move(handler)};
        // A command given no test of its own falls back to the rule for its id. A test that is
        // given replaces the rule altogether, so it must cover every condition the command needs.
        spec.enabled = enabled ? std::move(enabled) : rule(id);
        spec.checked = std::move(checked);
        commands.add(std::move(spec));
    };
    // A later part's command: disabled until its slot is filled.
    using Slot = std::function<void()> CommandSlots::*;
    // The slot is named by a pointer to member, not by its present value. It is looked up each
    // time the command is tested or run, so a slot filled after the frame was created works
    // without setting the command up again.
    const auto slot = [&](int id, Slot member, bool leaveDebugFirst = false) {
        own(
            id,
            [this, member, leaveDebugFirst] {
                // If the frame is in mode 1 and refuses to go back to mode 0, the command ends
                // here and its work is not done.
                ZIDEFrameWnd *f = app_.mainFrame();
                if (leaveDebugFirst && f != nullptr && f->IdeMode() == 1 && !f->SetIdeMode(0))
                    return;
                if (const auto &work = app_.hooks().commands.*member)
                    work();
            },
            [this, id, member] {
                // Both are needed: a filled slot and a state that allows the command. The slot is
                // looked at first, so no state is gathered for a command that has no work.
                return static_cast<bool>(app_.hooks().commands.*member) && IsCommandEnabled(id, CurrentIdeState());
            });
    };
    using namespace cmd;
    slot(Build, &CommandSlots::build);
    slot(BuildAndDownload, &CommandSlots::buildAndDownload);
    slot(MakeLibrary, &CommandSlots::makeLibrary);
    slot(RebuildAll, &CommandSlots::rebuildAll);
    slot(Clean, &CommandSlots::clean);
    slot(SetProjectActive, &CommandSlots::setProjectActive);
    // The one command of this list that leaves debug mode first. OnCloseAllProjects makes the same
    // check for itself, so a change to one belongs in the other too.
    slot(CloseProject, &CommandSlots::closeProject, true);
    slot(ProjectCompileOptions, &CommandSlots::projectCompileOptions);
    slot(ProjectAssemblyOptions, &CommandSlots::projectAssemblyOptions);
    slot(ModuleProperties, &CommandSlots::moduleProperties);
    slot(ImportModules, &CommandSlots::importModules);
    slot(CreateModule, &CommandSlots::createModule);
    slot(OpenModules, &CommandSlots::openModules);
    slot(SaveModules, &CommandSlots::saveModules);
    slot(SaveAllModules, &CommandSlots::saveAllModules);
    slot(CloseModules, &CommandSlots::closeModules);
    slot(DeleteModules, &CommandSlots::deleteModules);
    slot(CutModules, &CommandSlots::cutModules);
    slot(CopyModules, &CommandSlots::copyModules);
    slot(PasteModules, &CommandSlots::pasteModules);
    slot(ToggleBreakpoint, &CommandSlots::toggleBreakpoint);
    slot(ClearBreakpoints, &CommandSlots::clearBreakpoints);
    slot(RunToBreakpoint, &CommandSlots::runToBreakpoint);
    slot(RunSkipBreakpoints, &CommandSlots::runSkipBreakpoints);
    slot(RunToCursor, &CommandSlots::runToCursor);
    slot(StepInto, &CommandSlots::stepInto);
    slot(StepOver, &CommandSlots::stepOver);
    slot(StepOut, &CommandSlots::stepOut);
    slot(ShowNextStatement, &CommandSlots::showNextStatement);
    slot(BreakExecution, &CommandSlots::breakExecution);
    slot(StopDebugging, &CommandSlots::stopDebugging);
    slot(Restart, &CommandSlots::restart);
    slot(DownloadHex, &CommandSlots::downloadHex);
    slot(BurnEeprom, &CommandSlots::burnEeprom);
    slot(DownloadAsciiFile, &CommandSlots::downloadAscii);
    slot(LaunchQuenta, &CommandSlots::launchProgrammer);
    slot(ToolchainOptions, &CommandSlots::toolchainOptions);
    slot(TtyOptions, &CommandSlots::ttyOptions);

    own(NewProject, [this] { OnNewProject(); });
    own(OpenProject, [this] { OnOpenProject(); });
    own(SaveProjectAs, [this] { projects_.OnSaveProjectAs(); });
    own(SaveProjectCopyAs, [this] { projects_.OnSaveProjectCopyAs(); });
    own(CloseAllProjects, [this] { OnCloseAllProjects(); });
    own(SaveAll, [this] { OnSaveAll(); });
    // The menu offers it; it has no work of its own.
    own(CodeWizard, [] {});
    // Enabled whenever its slot is filled, whatever the IDE state, since this test replaces the
    // rule for the id.
    own(
        RunPreprocessor, [this] { OnRunPreprocessor(); },
        [this] { return static_cast<bool>(app_.hooks().commands.runPreprocessor); });
    own(SingleFileAssemblyOptions, [this] { OnSingleFileOptions(AsmOptionKind); });
    own(SingleFileCompileOptions, [this] { OnSingleFileOptions(COptionKind); });
    own(cmd::EditorOptions, [this] { OnEditorOptions(); });
    // The tick reads the same session flag that OnSkipExternalCode flips, so the two cannot drift
    // apart. The usual rule is passed by name because the tick comes after it in the parameters.
    own(
        SkipExternalCode, [this] { OnSkipExternalCode(); }, rule(SkipExternalCode),
        [this] {
            ZIDEFrameWnd *f = app_.mainFrame();
            return f != nullptr && f->session().skipExternalCode;
        });
    own(WorkDirectory, [this] { OnWorkDirectory(); });
    own(CloseAllWindows, [this] { OnCloseAllWindows(); });
    own(HelpTopics, [] { ShowHelpTopics(); });
    own(Mcs51Overview, [] { ShowHelpTopic(Mcs51OverviewTopic); });
    own(CustomizeToolbars, [&frame] { ZCustomizeDlg(frame).exec(); });

    // The window commands: a child to act on; cascading and tiling only
    // outside workbook mode, where the children are tabs.
    QMdiArea *area = frame.mdiArea();
    const auto children = [area] { return !area->subWindowList().isEmpty(); };
    const auto windows = [area] {
        return !area->subWindowList().isEmpty() && area->viewMode() == QMdiArea::SubWindowView;
    };
    // New Window asks for a source frame as the current child, which is what OnWindowNew needs to
    // find a document to show again.
    own(
        WindowNew, [this] { OnWindowNew(); },
        [area] { return qobject_cast<ZSourceFrame *>(area->currentSubWindow()) != nullptr; });
    own(
        WindowCascade, [area] { area->cascadeSubWindows(); }, windows);
    own(
        WindowTileHorizontally, [area] { tile(*area, true); }, windows);
    own(
        WindowTileVertically, [area] { tile(*area, false); }, windows);
    own(
        WindowArrange, [area] { arrangeIcons(*area); }, windows);
    // Moving between children works on tabs as well, so the panes need just a child and not the
    // separate windows that tiling asks for.
    own(
        NextPane, [area] { area->activateNextSubWindow(); }, children);
    own(
        PreviousPane, [area] { area->activatePreviousSubWindow(); }, children);

    // The menu is found by its object name, not its title. If no menu has that name, the list of
    // open windows is simply left out.
    if (QMenu *windowMenu = frame.menuBar()->findChild<QMenu *>(QStringLiteral("Window")))
        QObject::connect(windowMenu, &QMenu::aboutToShow, windowMenu,
                         [windowMenu, area] { listOpenWindows(*windowMenu, *area); });

    // Printing depends on a source view being active and not on the IDE state. Print Setup needs
    // no source, so its test is true at all times.
    const auto activeSource = [] { return ActiveSourceView() != nullptr; };
    own(
        FilePrint, [this] { OnFilePrint(); }, activeSource);
    own(
        FilePrintPreview, [this] { OnFilePrintPreview(); }, activeSource);
    own(
        FilePrintSetup, [this] { OnFilePrintSetup(); }, [] { return true; });
}

// --- Projects --------------------------------------------------------------------

void FrameCommandParts::OnNewProject()
{
    // New projects start in workDirectory, while Open Project starts in environmentWorkDirectory,
    // the one that OnWorkDirectory changes. There is no file to open yet, so the template gets an
    // empty path.
    QDir::setCurrent(QString::fromStdString(app_.settings().workDirectory));
    if (platform::DocumentTemplate *projects = app_.documents().findTemplate(ProjectTemplateId))
        projects->openDocumentFile(QString());
}

void FrameCommandParts::OnOpenProject()
{
    AppSettings &settings = app_.settings();
    // The first use copies the general work directory into the settings themselves. From then on
    // the two are separate, and a later change to workDirectory no longer moves where this dialog
    // starts.
    if (settings.environmentWorkDirectory.empty())
        settings.environmentWorkDirectory = settings.workDirectory;
    const QString start = QString::fromStdString(settings.environmentWorkDirectory);
    QDir::setCurrent(start);
    ZFileDialog dialog(QStringLiteral("Open Project"), true, QStringLiteral("zpr"), QString(), start,
                       QStringLiteral("Project Files (*.zpr)|*.zpr||"), 0, app_.mainFrame());
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        app_.documents().openDocumentFile(dialog.selectedFiles().constFirst());
    // Chosen or not, the selected tab becomes the active project.
    if (const auto &activate = app_.hooks().commands.setProjectActive)
        activate();
    // Posted after a cancel too, because the active project may have changed just above.
    if (ZIDEFrameWnd *frame = app_.mainFrame())
        platform::postMessage(frame->handle(), WM_TOOLCHAIN_CHANGED);
}

void FrameCommandParts::OnCloseAllProjects()
{
    ZIDEFrameWnd *frame = app_.mainFrame();
    // Projects are closed only once debug mode has been left. If the frame refuses the change, all
    // of them stay open.
    if (frame != nullptr && frame->IdeMode() == 1 && !frame->SetIdeMode(0))
        return;
    projects_.CloseAllProjects(true);
}

// --- Files -----------------------------------------------------------------------

void FrameCommandParts::OnSaveAll()
{
    // One save can put up a message box during which other sources close, so each is tested right
    // before its turn and not all at the start.
    for (const QPointer<ZSourceDoc> &source : openSources(app_))
        if (stillOpen(app_, source))
            source->DoSave(source->path());
}

void FrameCommandParts::saveBeforeRun(const QString &path)
{
    ZSourceDoc *active = app_.mainFrame() != nullptr ? app_.mainFrame()->GetActiveSourceDoc() : nullptr;
    // The question comes up only when the file chosen is the active source and has unsaved
    // changes. Names are compared without regard to case, so "Main.asm" in the editor matches
    // "MAIN.ASM" from the dialog. Another open source with changes is not asked about.
    if (active == nullptr || !active->isModified() ||
        strcasecmp(active->path().toStdString().c_str(), path.toStdString().c_str()) != 0)
        return;
    // A save that fails says so itself.
    const std::string name = path.toStdString();
    if (FormatMessageBox(MB_YESNOCANCEL | MB_ICONQUESTION,
                         "Source file  \"%s\" is modified.\r\nSave file before build ?",
                         name.c_str()) == platform::Answer::Yes)
        active->DoSave(path);
}

void FrameCommandParts::OnRunPreprocessor()
{
    const auto &run = app_.hooks().commands.runPreprocessor;
    if (!run)
        return;
    ZSourceDoc *active = app_.mainFrame() != nullptr ? app_.mainFrame()->GetActiveSourceDoc() : nullptr;
    // The active source is offered as the file to run, in its own directory. The user may still
    // pick another one.
    const QFileInfo current(active != nullptr ? active->path() : QString());
    ZFileDialog dialog(QStringLiteral("Select preprocessor source file"), true, QStringLiteral(".ASM"),
                       current.fileName(), current.absolutePath(), SourceFilter, 0, app_.mainFrame());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    // This has to come before the run, which is given a path and not the text in the editor. No
    // result means that there is nothing to open.
    saveBeforeRun(path);
    if (const std::optional<std::string> output = run(path.toStdString()))
        app_.documents().openDocumentFile(QString::fromStdString(*output));
}

// --- Options ---------------------------------------------------------------------

void FrameCommandParts::OnSingleFileOptions(int kind)
{
    std::string text;
    CopyDefaultOptions(kind, text);
    // Options chosen earlier are used as they are. Only when there are none does the text start
    // from the built-in defaults, with the include directory filled in. C options get it for both
    // the assembler and the compiler, assembly options for the assembler alone.
    if (text.empty()) {
        GetDefaultOptions(kind, text);
        const std::string include = GetIncludeDirectory();
        _ModifyStrProperty(text, "AsmIncludeDirectory", include);
        if (kind == COptionKind)
            _ModifyStrProperty(text, "CIncludeDirectory", include);
    }
    SetOptionsDialogTitle(kind,
                          kind == AsmOptionKind ? "Single-File (Projectless) Assembly Build Options"
                                                : "Single-File (Projectless) C Build Options");
    // Zero or less leaves the stored defaults untouched, as the dialog worked on a local copy of
    // the text.
    if (RunOptionsDialog(kind, text) <= 0)
        return;
    DefaultOptionStrings &defaults = app_.defaultOptions();
    (kind == AsmOptionKind ? defaults.asmOptions : defaults.cOptions) = text;
    // Only new assembly options are announced to the frame; new C options are just stored.
    if (kind == AsmOptionKind)
        if (ZIDEFrameWnd *frame = app_.mainFrame())
            platform::postMessage(frame->handle(), WM_TOOLCHAIN_CHANGED);
}

void FrameCommandParts::OnEditorOptions()
{
    ZEditorOptionsDlg dialog(app_.mainFrame());
    if (dialog.exec() == QDialog::Accepted)
        ApplyEditorOptions();
}

void FrameCommandParts::ApplyEditorOptions()
{
    for (const QPointer<ZSourceDoc> &source : openSources(app_)) {
        // The list was taken before the loop, so a source that has closed since then is passed
        // over.
        if (!stillOpen(app_, source))
            continue;
        source->ApplyEditorSettings(source->path());
        source->updateAllViews(nullptr, HintOptionsChanged);
    }
}

void FrameCommandParts::OnSkipExternalCode()
{
    ZIDEFrameWnd *frame = app_.mainFrame();
    if (frame == nullptr)
        return;
    // A reference into the session, so flipping it changes the flag that the tick and the frame
    // see. The profile gets the new value as 1 or 0.
    bool &skip = frame->session().skipExternalCode;
    skip = !skip;
    WriteProfileInt(QStringLiteral("Debug"), QStringLiteral("SkipExtCode"), skip ? 1 : 0);
}

void FrameCommandParts::OnWorkDirectory()
{
    ZDirectoryDialog dialog(QStringLiteral("Select the default work directory"),
                            QString::fromStdString(app_.settings().environmentWorkDirectory), app_.mainFrame(),
                            QStringLiteral("WorkDirectoryDialog"));
    // The folder goes into the settings only if the dialog was accepted, and Open Project starts
    // there the next time.
    if (dialog.exec())
        app_.settings().environmentWorkDirectory = dialog.folder().toStdString();
}

// --- Windows and help ------------------------------------------------------------

void FrameCommandParts::OnCloseAllWindows()
{
    ZIDEFrameWnd *frame = app_.mainFrame();
    if (frame == nullptr)
        return;
    for (const QPointer<ZSourceFrame> child : sourceFrames(*frame->mdiArea()))
        if (!child.isNull())
            child->close();
}

void FrameCommandParts::OnWindowNew()
{
    ZIDEFrameWnd *frame = app_.mainFrame();
    // Each step passes null on, so with no frame, no source child, no document or no template the
    // command does nothing. Otherwise the template makes a further view of the same document, and
    // both windows show one text.
    auto *child = frame != nullptr ? qobject_cast<ZSourceFrame *>(frame->mdiArea()->currentSubWindow()) : nullptr;
    platform::Document *document = child != nullptr ? child->document() : nullptr;
    if (document != nullptr && document->docTemplate() != nullptr)
        document->docTemplate()->createView(*document, true);
}

// --- Scenes ----------------------------------------------------------------------

void RegisterCommandScenes()
{
    // The dialogs are shown without waiting, so a scene returns while its dialog is up. They are
    // made with new and delete themselves on closing, so they must not be put on the stack.
    const auto open = [](QDialog *dialog) {
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
    };
    // The help window: F1 on a mnemonic of a source, and the manual's first
    // project.
    RegisterScene(QStringLiteral("help-instruction"), [](CPLOVERApp &app) {
        const QString path =
            qEnvironmentVariable("SUITE_SOURCE_DIR") + QStringLiteral("/tests/interfaces/vireo8031/data/timer.asm");
        auto *view = qobject_cast<ZSourceView *>(app.documents().openDocumentFile(path)->firstView());
        view->setCursorPosition(7, 9);
        app.mainFrame()->commands().execute(cmd::KeywordHelp);
    });
    RegisterScene(QStringLiteral("help-first-project"), [](CPLOVERApp &) { ShowHelpTopic("first-project.html"); });
    RegisterScene(QStringLiteral("editor-options"), [open](CPLOVERApp &app) {
        auto *dialog = new ZEditorOptionsDlg(app.mainFrame());
        dialog->showTab(ZEditorOptionsDlg::AssemblyFilesTab);
        open(dialog);
    });
    RegisterScene(QStringLiteral("syntax-coloring"),
                  [open](CPLOVERApp &app) { open(new ZSyntaxColoringDlg(EditorSection::C, app.mainFrame())); });
    RegisterScene(QStringLiteral("print-options"), [open](CPLOVERApp &app) {
        // Static because the dialog is still open when the scene returns and goes on using the
        // printer.
        static QPrinter printer(QPrinter::HighResolution);
        auto *dialog = new ZPrintDialog(printer, true, app.mainFrame());
        open(dialog);
        // The options folded out, with the page of ours on show.
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            if (button->text().contains(QStringLiteral("Options")))
                button->click();
        // The page is known by a check box with the object name "1042", looked for at any depth in
        // each tab of the dialog. Changing that name would leave the dialog on whatever page it
        // had.
        for (QTabWidget *tabs : dialog->findChildren<QTabWidget *>())
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->findChild<QCheckBox *>(QStringLiteral("1042")) != nullptr)
                    tabs->setCurrentIndex(i);
    });
    RegisterScene(QStringLiteral("printer-margins"), [open](CPLOVERApp &app) {
        // Static for the same reason as the printer: the dialog outlasts the call. The options are
        // read the first time the scene runs and kept for later runs.
        static PrintOptions options = ReadPrintDialogOptions();
        open(new ZPrinterMarginsDlg(options, app.mainFrame()));
    });
    RegisterScene(QStringLiteral("customize-toolbars"),
                  [open](CPLOVERApp &app) { open(new ZCustomizeDlg(*app.mainFrame())); });
    RegisterScene(QStringLiteral("customize-commands"), [open](CPLOVERApp &app) {
        // A menu command about to go on the Project toolbar.
        auto *dialog = new ZCustomizeDlg(*app.mainFrame());
        dialog->showCommandsPage();
        // The last group is the menus. It must be chosen before the search, as the command list
        // holds the commands of the chosen group.
        dialog->groupList()->setCurrentRow(dialog->groupList()->count() - 1);
        for (int row = 0; row < dialog->commandList()->count(); ++row)
            if (dialog->commandList()->item(row)->data(Qt::UserRole).toInt() == cmd::EditorOptions)
                dialog->commandList()->setCurrentRow(row);
        // The toolbar comes before the button for the same reason: the button list belongs to the
        // chosen toolbar. With its last button chosen, an added command would go to the end.
        dialog->toolBarChoice()->setCurrentIndex(dialog->toolBarChoice()->findText(QStringLiteral("Project")));
        dialog->buttonList()->setCurrentRow(dialog->buttonList()->count() - 1);
        open(dialog);
    });
    RegisterScene(QStringLiteral("print-preview"), [open](CPLOVERApp &app) {
        const QString path =
            qEnvironmentVariable("SUITE_SOURCE_DIR") + QStringLiteral("/tests/interfaces/vireo8031/data/timer.asm");
        auto *document = qobject_cast<ZSourceDoc *>(app.documents().openDocumentFile(path));
        if (document == nullptr)
            return;
        static QPrinter printer(QPrinter::HighResolution);
        auto *preview = new QPrintPreviewDialog(&printer, app.mainFrame());
        // The preview asks for its pages whenever it needs to draw them, so the request is built
        // inside the handler. Margins and the header's time are then read anew for each drawing.
        QObject::connect(preview, &QPrintPreviewDialog::paintRequested, preview, [document](QPrinter *target) {
            PrintRequest request;
            request.margins = ReadPrintOptions().margins;
            request.header = QFileInfo(document->path()).fileName();
            request.time = PrintHeaderTime(document->path());
            PrintSource(*target, *document, request);
        });
        preview->resize(900, 700);
        open(preview);
    });
}

}  // namespace plover51
