/*
 * Connects the Output bar to the application: the constructor fills the hooks, and the frame's
 * creation then makes the bar, the Find in Files command and the message handlers. A search takes
 * its values from the profile, runs on a worker and sends its texts back as calls queued to the UI
 * thread. Double-clicked lines are parsed and kept, then a posted message makes the frame open the
 * file and mark the line. The bar pointer is null before the frame exists and after the bar is
 * destroyed, so handlers test it. Two scenes at the end drive the same parts for screenshots.
 */
#include "plover51/output/output_parts.h"

#include "platform/files.h"
#include "platform/prompter.h"
#include "platform/qt/command_table.h"
#include "plover51/editor/line_markers.h"
#include "plover51/editor/source_view.h"
#include "plover51/output/error_doc.h"
#include "plover51/output/find_in_files_dlg.h"
#include "plover51/output/output_panes.h"
#include "plover51/shell/doc_templates.h"
#include "plover51/shell/docking_bar.h"
#include "plover51/shell/frame_commands.h"
#include "plover51/shell/ide_frame.h"
#include "plover51/shell/path_helpers.h"
#include "plover51/shell/plover_app.h"
#include "plover51/shell/private_messages.h"
#include "plover51/shell/profile.h"
#include "plover51/shell/scenes.h"

#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QMouseEvent>

#include <filesystem>

namespace plover51 {

namespace {

constexpr int BuildTab = 0;
// These follow the order in which ZOutputManager adds its tabs; change both together.
constexpr int FindTab = 1;

// The file opened (or activated) with its first view when that is a source
// view; null otherwise.
ZSourceView *openSource(CPLOVERApp &app, const std::string &path)
{
    platform::Document *document = app.documents().openDocumentFile(QString::fromStdString(path));
    return document != nullptr ? qobject_cast<ZSourceView *>(document->firstView()) : nullptr;
}

}  // namespace

OutputParts::OutputParts(CPLOVERApp &app)
    : app_(app),
      job_(FindInFilesJob::Sink{[this](std::uint64_t search) {
                                    // The clearing is queued to the same object as the texts, so
                                    // Qt runs the calls of one worker in the order they were made,
                                    // and the pane is not emptied after its first results.
                                    QMetaObject::invokeMethod(
                                        &uiThread_,
                                        [this, search] {
                                            // Tested when the call runs, not when it is queued: a
                                            // call left over from search 3 does nothing once
                                            // search 4 is current.
                                            if (search == job_.currentSearch() && bar_ != nullptr)
                                                bar_->findPane()->Clear();
                                        },
                                        Qt::QueuedConnection);
                                },
                                [this](std::uint64_t search, std::string text) {
                                    // The pane changes on the UI thread only; a text of a search
                                    // that is no longer the current one is dropped there.
                                    QMetaObject::invokeMethod(
                                        &uiThread_,
                                        [this, search, text = std::move(text)] {
                                            if (search == job_.currentSearch() && bar_ != nullptr)
                                                bar_->findPane()->AppendText(text);
                                        },
                                        Qt::QueuedConnection);
                                }})
{
    IdeHooks &hooks = app_.hooks();
    // The hooks hold this object's pointer, so it must stay alive for as long as they can be
    // called. The bar is looked up when a document is made; before the frame exists, the document
    // gets null.
    hooks.editor.errorDocuments = [this]() -> std::unique_ptr<platform::Document> {
        return std::make_unique<ZErrorDoc>(bar_ != nullptr ? bar_->buildPane() : nullptr);
    };
    // The function already in the hook is copied first and called first, so other parts that wait
    // for the frame still get their turn.
    hooks.frameCreated = [this, previous = hooks.frameCreated](ZIDEFrameWnd &frame) {
        if (previous)
            previous(frame);
        onFrameCreated(frame);
    };
}

OutputParts::~OutputParts() = default;

void OutputParts::onFrameCreated(ZIDEFrameWnd &frame)
{
    bar_ = new ZOutputManager;
    if (DockingBar *dock = frame.bar(OutputBarId))
        dock->setContent(bar_);
    // The pane posts to the frame, whose dispatcher gets the matching handler further down.
    bar_->buildPane()->SetBuildPaneNotify(frame.handle(), WM_BUILD_GOTO_ERROR);
    bar_->findPane()->onDoubleClick = [this](const QString &line) { onFindPaneDoubleClick(line); };

    platform::CommandTable &commands = frame.commands();
    // The text, shortcuts and icon of an existing action are carried over, so the new entry
    // differs in what it runs. Without such an action it gets a default text and no shortcut or
    // icon.
    QAction *find = commands.action(cmd::FindInFiles);
    commands.add({cmd::FindInFiles, find != nullptr ? find->text() : QStringLiteral("&Find in Files..."),
                  find != nullptr ? find->shortcuts() : QList<QKeySequence>{}, find != nullptr ? find->icon() : QIcon(),
                  [this] { OnFindInFiles(); }});

    FrameDispatcher &dispatcher = frame.dispatcher();
    dispatcher.setHandler(WM_BUILD_GOTO_ERROR, [this](const platform::Message &) {
        OnBuildGotoError();
        return std::intptr_t(0);
    });
    dispatcher.setHandler(WM_FIND_GOTO_LINE, [this](const platform::Message &) {
        OnFindGotoLine();
        return std::intptr_t(0);
    });
    dispatcher.setHandler(WM_BUILD_TEXT, [this](const platform::Message &m) {
        if (const std::string *text = messageText(m); text != nullptr && bar_ != nullptr)
            bar_->buildPane()->AppendText(*text);
        return std::intptr_t(0);
    });
}

void OutputParts::OnFindInFiles()
{
    ZIDEFrameWnd *frame = app_.mainFrame();
    if (frame == nullptr || bar_ == nullptr)
        return;
    frame->bar(OutputBarId)->show();
    bar_->ActivatePane(FindTab);
    bar_->findPane()->Clear();
    // Written before the dialog is made, because the dialog works from this profile section.
    WriteProfileString(QStringLiteral("FindInFiles"), QStringLiteral("SelectedKeyword"),
                       frame->findCombo()->currentText().toStdString());
    ZFindInFilesDlg dialog(frame);
    // accept() has written the values to the profile by now, and StartSearch reads them back from
    // there. After Cancel no search starts, but the pane is already empty and the keyword stays
    // written.
    if (dialog.exec() == QDialog::Accepted)
        StartSearch();
}

bool OutputParts::StartSearch()
{
    // A search that does not stop in time is left to finish alone; the new
    // one starts on a worker of its own.
    job_.StopFindInFiles();
    job_.ReleaseFindInFiles();
    if (!job_.StartFindInFiles(ReadFindInFilesOptions()))
        return false;
    // Set once and kept for later searches. The function asks the job each time the menu opens, so
    // Stop is enabled just while a search is running.
    if (bar_ != nullptr && !bar_->findPane()->searchMenu) {
        bar_->findPane()->searchMenu = [this](QMenu &menu) {
            QAction *stop = menu.addAction(QStringLiteral("&Stop Find in Files"), [this] { OnStopFindInFiles(); });
            stop->setObjectName(QString::number(cmd::StopFindInFiles));
            stop->setEnabled(job_.IsFindInFilesRunning());
        };
    }
    return true;
}

void OutputParts::OnStopFindInFiles()
{
    // A worker left to finish alone sends no summary: the pane gets it now.
    if (!job_.StopFindInFiles() && bar_ != nullptr)
        bar_->findPane()->AppendText(job_.StoppedSummary());
    job_.ReleaseFindInFiles();
}

void OutputParts::onFindPaneDoubleClick(const QString &line)
{
    const std::optional<FindPaneEntry> entry = ParseFindPaneLine(line.toStdString(), job_.searchFolder());
    if (!entry)
        return;
    // Kept before posting, since the message carries the pane's row and OnFindGotoLine takes the
    // file and line from here. A line that does not parse leaves the former result in place.
    findEntry_ = *entry;
    if (ZIDEFrameWnd *frame = app_.mainFrame()) {
        int caretLine = 0;
        int caretColumn = 0;
        bar_->findPane()->getCursorPosition(&caretLine, &caretColumn);
        // Posted rather than sent, so the file is opened after the double-click has been dealt
        // with.
        platform::postMessage(frame->handle(), WM_FIND_GOTO_LINE, static_cast<std::uintptr_t>(caretLine), 0);
    }
}

void OutputParts::OnBuildGotoError()
{
    ZIDEFrameWnd *frame = app_.mainFrame();
    if (bar_ == nullptr || frame == nullptr)
        return;
    const BuildPaneEntry &entry = bar_->buildPane()->lastEntry();
    // A relative name is the active project's, else the current folder's.
    std::string path = entry.file;
    std::replace(path.begin(), path.end(), '\\', '/');
    // The empty test must come first, as front() on an empty string is undefined. With the project
    // /work/demo/demo.prj, the name src\main.asm becomes src/main.asm and then
    // /work/demo/src/main.asm.
    if (!path.empty() && path.front() != '/') {
        const auto &activeProject = app_.hooks().project.activeProjectPath;
        // The hook may be unset, and calling an empty std::function throws; no hook and no active
        // project both lead to the current folder.
        const std::string project = activeProject ? activeProject() : std::string();
        const std::string folder = project.empty() ? QDir::currentPath().toStdString() : GetPathDirectory(project);
        path = JoinPath(folder, path);
    }
    if (ZSourceView *view = openSource(app_, path))
        ShowBuildErrorLine(view, entry.line);
    // Shown even when no source view could be opened, so the message is not lost with the file.
    frame->ShowStatusError(QString::fromStdString(entry.text));
}

void OutputParts::OnFindGotoLine()
{
    // No folder is joined on here: the search folder was already given to the parser of the line.
    if (ZSourceView *view = openSource(app_, findEntry_.file))
        ShowFindLine(view, findEntry_.line);
}

void RegisterOutputScenes()
{
    // A lone source built for real with two errors; the first error's line
    // double-clicked in the Build pane, so its source line is marked.
    RegisterScene(QStringLiteral("build-output"), [](CPLOVERApp &app) {
        ZIDEFrameWnd *frame = app.mainFrame();
        const std::string source = app.settings().workDirectory + "/timer.asm";
        const std::string text = "#include <sfr52.inc>\n\n; Starts timer 0 and waits for it.\n"
                                 "\tCSEG\tAT 0\nstart:\tMOV\tTMOD,#01H\n\tMOV\tTH3,#0FCH\n\tSETB\tTR0\n"
                                 "wait:\tJNB\tTF0,wait\n\tSJMP\tstart\n\tEND\n";
        if (platform::saveFile(source, text) != platform::FileError::None)
            return;
        app.documents().openDocumentFile(QString::fromStdString(source));
        {
            // The box that counts the errors, answered as the user would.
            platform::ScriptedPrompter ok;
            // Answers the box in place of a user, who is not there to close it. The scope also
            // covers processEvents, so a box raised by a queued message is answered too; the
            // former prompter is back after the brace.
            platform::ScopedPrompter answering(ok);
            frame->commands().execute(cmd::Build);
            QCoreApplication::processEvents();
        }
        auto *manager = frame->bar(OutputBarId)->findChild<ZOutputManager *>();
        if (manager == nullptr)
            return;
        // The resize and the event round come before the click, because the point is computed from
        // the pane's laid-out position.
        frame->resizeDocks({frame->bar(OutputBarId)}, {200}, Qt::Vertical);
        QCoreApplication::processEvents();
        BuildWnd *pane = manager->buildPane();
        for (int line = 0; line < pane->lines(); ++line) {
            // Lines that name no error are passed over; the loop ends after the first one that
            // does.
            if (!ParseBuildPaneLine(pane->text(line).toStdString()))
                continue;
            const long position = pane->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line);
            // Aims 4 pixels into the first character and halfway down the row: a row whose top is
            // at 40 and height is 16 is clicked at 48. The position goes in the second argument,
            // as Scintilla leaves the first unused here.
            const QPoint at(static_cast<int>(pane->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0, position)) + 4,
                            static_cast<int>(pane->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0, position)) +
                                pane->textHeight(line) / 2);
            QMouseEvent click(QEvent::MouseButtonDblClick, at, pane->viewport()->mapToGlobal(at), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            // Sent to the viewport, where a scroll area receives its mouse events; the point is in
            // the viewport's coordinates.
            QCoreApplication::sendEvent(pane->viewport(), &click);
            break;
        }
        // The double-click has only posted its message; this round delivers it, so the source line
        // is marked before the scene returns.
        QCoreApplication::processEvents();
    });
    // The Find in Files dialog over the main window, as the user fills it.
    RegisterScene(QStringLiteral("find-in-files"), [](CPLOVERApp &app) {
        ZIDEFrameWnd *frame = app.mainFrame();
        WriteProfileString(QStringLiteral("FindInFiles"), QStringLiteral("SelectedKeyword"), "TMOD");
        WriteProfileString(QStringLiteral("FindInFiles"), QStringLiteral("SelectedFilter"), "*.asm;*.inc");
        // Made on the heap and shown without exec(), which would block the scene until someone
        // closed the dialog. The frame is its parent and deletes it.
        auto *dialog = new ZFindInFilesDlg(frame);
        // Shown inside the window, so the window's picture holds it.
        dialog->setWindowFlags(Qt::Widget);
        // A child widget does not fill its own background by default, so the frame would show
        // through.
        dialog->setAutoFillBackground(true);
        dialog->adjustSize();
        // Needs the size set just above. In an 800 by 600 frame, a 300 by 200 dialog goes to (399,
        // 299) less (149, 99), which is (250, 200).
        dialog->move(frame->rect().center() - dialog->rect().center());
        dialog->show();
        dialog->raise();
    });
}

}  // namespace plover51
