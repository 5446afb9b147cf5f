/*
 * Joins the debugger's parts to the IDE by filling the application's hooks with lambdas that drive
 * the breakpoints, the memory pages and the SFR and watch lists. The constructor only installs
 * hooks; the windows are made later, when the frame-created hook runs, so the lambdas test the bar
 * pointers for null before using them. Where a hook's earlier function is kept, it is called
 * first. Breakpoint operations reach the editors through EditorMarks, and a source whose lines
 * move reports back through the same object. The scenes at the end put known bytes in the
 * simulator and show the bars with them.
 */
#include "plover51/debug/debugger_parts.h"

#include "platform/files.h"
#include "platform/qt/command_table.h"
#include "platform/textfile.h"
#include "plover51/debug/breakpoints_dialog.h"
#include "plover51/debug/debug_commands.h"
#include "plover51/debug/mem_page_manager.h"
#include "plover51/debug/mem_page_view.h"
#include "plover51/debug/sfr_manager.h"
#include "plover51/debug/sfr_tree.h"
#include "plover51/debug/watch_dialog.h"
#include "plover51/debug/watch_tree.h"
#include "plover51/editor/line_markers.h"
#include "plover51/editor/source_doc.h"
#include "plover51/shell/accessors.h"
#include "plover51/shell/docking_bar.h"
#include "plover51/shell/document_lookup.h"
#include "plover51/shell/frame_commands.h"
#include "plover51/shell/ide_frame.h"
#include "plover51/shell/plover_app.h"
#include "plover51/shell/private_messages.h"

#include "interfaces/vireo8031/vireo8031.h"
#include "plover51/shell/scenes.h"

#include <QTabWidget>
#include <Qsci/qsciscintilla.h>

namespace plover51 {

// The marks of the source views as the breakpoint operations use them. A
// source whose lines move takes the breakpoints in it along.
class DebuggerParts::EditorMarks : public QObject, public SourceMarks {
public:
    EditorMarks(CPLOVERApp &app, std::function<void()> marksMoved) : app_(app), marksMoved_(std::move(marksMoved)) {}

    bool IsSourceOpen(const std::string &path) override
    {
        platform::Document *document = nullptr;
        return FindOpenDocument(app_.documents(), QString::fromStdString(path), document);
    }
    // Returns the mark's id, which the caller needs to find the line again after edits; 0 means no
    // mark was set. Several breakpoints in one source share a single connection, so one move is
    // reported once. The unique connection type needs a member function as its slot, since Qt
    // cannot compare lambdas.
    int ShowBreakpointLine(const std::string &path, int line) override
    {
        const QString file = QString::fromStdString(path);
        const int id = MarkBreakpointLine(file, line);
        platform::Document *document = nullptr;
        if (id != 0 && FindOpenDocument(app_.documents(), file, document))
            if (auto *source = qobject_cast<ZSourceDoc *>(document))
                connect(source, &ZSourceDoc::marksMoved, this, &EditorMarks::onMarksMoved, Qt::UniqueConnection);
        return id;
    }
    bool ClearBreakpointLine(const std::string &path, int line, int markId) override
    {
        const QString file = QString::fromStdString(path);
        // A known mark id wins over the line number, because the mark moves with the text while
        // the number may be out of date. The namespace prefix is needed: the member of the same
        // name hides the free function.
        return (markId != 0 ? ClearBreakpointMark(file, markId) : plover51::ClearBreakpointLine(file, line)) != 0;
    }
    int MarkedLine(const std::string &path, int markId) override
    {
        return BreakpointMarkLine(QString::fromStdString(path), markId);
    }
    // Without the namespace prefix this would call itself without end.
    void ClearExecutionLine() override { plover51::ClearExecutionLine(); }

private:
    void onMarksMoved()
    {
        if (marksMoved_)
            marksMoved_();
    }

    CPLOVERApp &app_;
    std::function<void()> marksMoved_;
};

// Members are built in the order of their declaration, so marks_ must be declared before
// breakpoints_, which takes its pointer. The lambda given to marks_ uses breakpoints_ only later,
// when a source reports moved lines. The list and the map path are asked for through functions at
// the time of use, so a change of project or session is picked up; with no frame the path is
// empty.
DebuggerParts::DebuggerParts(CPLOVERApp &app)
    : app_(app),
      marks_(std::make_unique<EditorMarks>(app, [this] { breakpoints_.FollowMarks(); })),
      breakpoints_(BreakpointContext{debugTarget(), [this]() -> BreakpointList & { return activeBreakpoints(); },
                                     [this] {
                                         ZIDEFrameWnd *frame = app_.mainFrame();
                                         return frame != nullptr ? frame->session().mapPath : std::string();
                                     },
                                     marks_.get()})
{
    IdeHooks &hooks = app_.hooks();
    hooks.createMemoryPages = [this] { return std::make_unique<MemPageCaches>(debugTarget()); };
    hooks.frameCreated = [this, previous = hooks.frameCreated](ZIDEFrameWnd &frame) {
        if (previous)
            previous(frame);
        onFrameCreated(frame);
    };
    DebugHooks &debug = hooks.debug;
    // A board holds only the session's own breakpoint: the user's stay in
    // the list and in the open sources, for the simulator.
    debug.applyBreakpoints = [this](bool simulator) {
        breakpoints_.ForgetBoardBreakpoint();
        if (simulator)
            breakpoints_.ReapplyBreakpointsToSimulator();
        else
            breakpoints_.MarkOpenBreakpointLines();
    };
    debug.clearDebugMarks = [this, previous = debug.clearDebugMarks] {
        if (previous)
            previous();
        breakpoints_.UnmarkAllBreakpointLines();
    };
    // The open memory pages go into the workspace and come back from it.
    hooks.workspace.memoryPages = [this] {
        WorkspaceMemoryPages pages;
        if (memoryBar_ == nullptr)
            return pages;
        // Pages are saved in tab order, and a tab that is not a memory page view is passed over.
        for (int i = 0; i < memoryBar_->pageCount(); ++i)
            if (auto *view = qobject_cast<ZMemPageView *>(memoryBar_->tabs()->widget(i)))
                pages.pages.emplace_back(view->space(), view->page());
        pages.selected = memoryBar_->GetSelectedPageIndex();
        return pages;
    };
    hooks.workspace.restoreMemoryPages = [this](const WorkspaceMemoryPages &pages) {
        if (memoryBar_ == nullptr)
            return;
        // Saved values are checked before use: an entry with an unknown space or a page outside 0
        // to 0xFF is dropped. A page is the high byte of the address, so page 0x10 begins at
        // 0x1000.
        for (const auto &[space, page] : pages.pages)
            if (space >= CodeSpace && space <= SfrSpace && page >= 0 && page <= 0xFF)
                memoryBar_->OpenPage(space, page);
        // A negative or too large index leaves the current tab as it is.
        if (pages.selected >= 0 && pages.selected < memoryBar_->pageCount())
            memoryBar_->tabs()->setCurrentIndex(pages.selected);
    };
    debug.refreshDebugViews = [this, previous = debug.refreshDebugViews] {
        if (previous)
            previous();
        if (memoryBar_ != nullptr)
            memoryBar_->RefreshPages();
        // The active project may have changed, and with it the processor.
        if (sfrBar_ != nullptr) {
            // The file is set before the refresh, so that the lists are refreshed for the
            // processor now chosen.
            sfrBar_->SetSfrFile(GetSfrFileName());
            sfrBar_->Refresh();
        }
    };
    debug.markSfrViewsStale = [this] {
        if (sfrBar_ != nullptr)
            sfrBar_->MarkStale();
    };
    debug.showSfrViews = [this] {
        if (sfrBar_ != nullptr) {
            // The load comes first, so that the list shows the values from where the target
            // stopped.
            sfrBar_->LoadActive();
            sfrBar_->ShowActive();
        }
    };
    debug.takeSfrFile = [this] {
        if (sfrBar_ != nullptr)
            sfrBar_->SetSfrFile(GetSfrFileName());
    };
}

// Defined here because the unique pointer to EditorMarks needs the complete class to delete it,
// and only this source has it.
DebuggerParts::~DebuggerParts() = default;

DebugTarget DebuggerParts::debugTarget() const
{
    return DebugTarget{[] { return IsAppClosing(); }, [] { return IsSimulatorTarget(); },
                       [] { return GetDebugState(); },
                       [this](const std::string &text) {
                           // The message is posted, so it is handled after this call has returned;
                           // the shared payload keeps the text alive until then. With no frame the
                           // text is dropped.
                           if (ZIDEFrameWnd *frame = app_.mainFrame())
                               platform::postMessage(frame->handle(), WM_SHOW_ERROR_TEXT, 0, 0,
                                                     std::make_shared<platform::TextPayload>(text));
                       }};
}

// The project's list is used when the hook is set and returns one; otherwise the application's
// default list serves. The reference holds for the present project only, so callers ask again
// instead of keeping it.
BreakpointList &DebuggerParts::activeBreakpoints() const
{
    if (const auto &projectList = app_.hooks().project.activeBreakpointList)
        if (BreakpointList *list = projectList())
            return *list;
    return app_.defaultBreakpoints();
}

// Null when there are no memory pages or they are of another class than the one the constructor's
// hook makes.
MemPageCaches *DebuggerParts::caches() const { return dynamic_cast<MemPageCaches *>(app_.memoryPages()); }

ZMemPageManager *DebuggerParts::memoryBar() const { return memoryBar_; }

ZSfrManager *DebuggerParts::sfrBar() const { return sfrBar_; }

void DebuggerParts::onFrameCreated(ZIDEFrameWnd &frame)
{
    // Both windows need the page caches. Without them the bars get no content, but the commands
    // below are still added and the page commands then do nothing.
    if (MemPageCaches *pages = caches()) {
        memoryBar_ = new ZMemPageManager(*pages);
        if (DockingBar *bar = frame.bar(MemoryBarId))
            bar->setContent(memoryBar_);
        sfrBar_ = new ZSfrManager(pages, GetSfrFileName());
        if (DockingBar *bar = frame.bar(SfrBarId))
            bar->setContent(sfrBar_);
    }
    // A list rebuilt asks the frame to show the visible list's values.
    frame.dispatcher().setHandler(WM_REFRESH_WATCHES, [this](const platform::Message &) {
        if (sfrBar_ != nullptr)
            sfrBar_->ShowActive();
        return std::intptr_t(0);
    });
    platform::CommandTable &commands = frame.commands();
    const struct {
        int id;
        const char *text;
    } pageCommands[] = {
        {cmd::NewCodeMemoryPage, "New Code Memory Page"},
        {cmd::NewDataMemoryPage, "New Data Memory Page"},
        {cmd::NewInternalMemoryPage, "New internal memory page"},
        {cmd::NewSfrMemoryPage, "New SFR memory Page"},
        {cmd::CloseMemoryPage, "Close memory page"},
    };
    for (const auto &c : pageCommands) {
        // The id is copied because the lambdas outlive this local table.
        const int id = c.id;
        commands.add({id,
                      QString::fromLatin1(c.text),
                      {},
                      {},
                      [this, id] {
                          if (memoryBar_ != nullptr)
                              memoryBar_->OnCommand(id);
                      },
                      [this] { return memoryBar_ != nullptr; }});
    }
    // The present action is read first, so that the new entry keeps its text, shortcuts and icon
    // and only what it runs changes. The fallbacks serve when no such action exists yet.
    QAction *edit = commands.action(cmd::EditBreakpoints);
    commands.add({cmd::EditBreakpoints, edit != nullptr ? edit->text() : QStringLiteral("Edit Brea&kpoints..."),
                  edit != nullptr ? edit->shortcuts() : QList<QKeySequence>{}, edit != nullptr ? edit->icon() : QIcon(),
                  [this] { OnEditBreakpoints(); }});
}

std::string DebuggerParts::SourceLineText(const std::string &path, int line) const
{
    std::string text;
    platform::Document *document = nullptr;
    if (FindOpenDocument(app_.documents(), QString::fromStdString(path), document) &&
        qobject_cast<ZSourceDoc *>(document) != nullptr) {
        text = static_cast<ZSourceDoc *>(document)->text().toStdString();
    } else if (platform::FileRead file = platform::readWholeFile(path, platform::kMaxTextFileBytes); file.ok()) {
        text = std::move(file.bytes);
    }
    platform::LineReader lines(text);
    int number = 0;
    while (auto current = lines.next())
        if (++number == line)
            return std::string(*current);
    return {};
}

bool DebuggerParts::OpenSourceAtLine(const std::string &path, int line)
{
    platform::Document *document = app_.documents().openDocumentFile(QString::fromStdString(path));
    if (document == nullptr)
        return false;
    auto *editor = qobject_cast<QsciScintilla *>(GetFirstView(*document));
    if (editor == nullptr)
        return false;
    editor->setCursorPosition(line - 1, 0);
    editor->ensureLineVisible(line - 1);
    editor->setFocus();
    return true;
}

void DebuggerParts::OnEditBreakpoints()
{
    CBreakpointsDlg dialog(
        breakpoints_, [this](const std::string &path, int line) { return SourceLineText(path, line); },
        [this](const std::string &path, int line) { return OpenSourceAtLine(path, line); }, app_.mainFrame());
    // The call blocks until the dialog closes, so the dialog can live on the stack and its lambdas
    // can hold this object.
    dialog.exec();
}

void RegisterDebuggerScenes()
{
    // The memory bar under the sources, with an external data page of text
    // and the internal page, read from the simulator.
    RegisterScene(QStringLiteral("memory-bar"), [](CPLOVERApp &app) {
        const char text[] = "PLOVER51 memory page: 16 rows of 16 bytes, edited in place.";
        // The text has 59 characters without its closing zero, so from offset 59 on each byte
        // equals its offset: address 0x103B holds 0x3B.
        for (unsigned i = 0; i < 256; ++i)
            VIREO8031_PutXDataMem(
                0x1000 + i, i < sizeof text - 1 ? static_cast<unsigned char>(text[i]) : static_cast<unsigned char>(i));
        // The product is cut to one byte: offset 85 holds 255, and offset 86 holds 258 - 256 = 2.
        for (unsigned i = 0; i < 128; ++i)
            VIREO8031_PutIDataMem(i, static_cast<unsigned char>(i * 3));
        ZIDEFrameWnd *frame = app.mainFrame();
        DockingBar *bar = frame->bar(MemoryBarId);
        auto *manager = bar != nullptr ? bar->findChild<ZMemPageManager *>() : nullptr;
        if (manager == nullptr)
            return;
        bar->show();
        for (ZMemPageView *view : {manager->OpenPage(IDataSpace, 0), manager->OpenPage(XDataSpace, 0x10)}) {
            // The rows are built before the upload, which fills them with values.
            view->Rebuild();
            view->Upload();
        }
        frame->resizeDocks({bar}, {manager->sizeHint().height()}, Qt::Vertical);
    });
    // The SFR bar with the chip's registers read from the simulator and
    // read again after P1 and a watched byte changed; the SFR tab or the
    // Watch tab in front.
    const auto showSfrBar = [](CPLOVERApp &app, int tab) {
        VIREO8031_PutSFR(0xE0, 0x5A);
        VIREO8031_PutSFR(0xD0, 0x81);
        VIREO8031_PutSFR(0x90, 0x3C);
        // 0x08 has only bit 3 set, the bit that the "flag" watch below names.
        VIREO8031_PutIDataMem(0x25, 0x08);
        VIREO8031_PutIDataMem(0x30, 0x2A);
        ZIDEFrameWnd *frame = app.mainFrame();
        DockingBar *bar = frame->bar(SfrBarId);
        auto *manager = bar != nullptr ? bar->findChild<ZSfrManager *>() : nullptr;
        if (manager == nullptr)
            return;
        // The watches are added before the lists are rebuilt, so that the Watch tab has rows for
        // them.
        AddWatch(std::make_unique<MEMVAL>(app.memoryPages(), IDataSpace, "flag", 0x25, "", 3, 0, 0));
        AddWatch(std::make_unique<MEMVAL>(app.memoryPages(), IDataSpace, "count", 0x30, "", -1, 0, 0));
        AddWatch(std::make_unique<MEMVAL>(app.memoryPages(), XDataSpace, "buffer", 0x1000, "", -1, 0, 1));
        bar->show();
        manager->tabs()->setCurrentIndex(tab);
        ZSfrTree *sfrs = manager->sfrTree();
        for (ZValueListTree *list :
             {static_cast<ZValueListTree *>(sfrs), static_cast<ZValueListTree *>(manager->watchTree())}) {
            list->Rebuild();
            list->Upload();
        }
        // The first upload has read 0x3C and 0x2A. Changing both bytes and uploading again gives
        // the lists a previous value that differs from the present one.
        VIREO8031_PutSFR(0x90, 0xC3);
        VIREO8031_PutIDataMem(0x30, 0x2B);
        sfrs->Upload();
        manager->watchTree()->Upload();
        // The index of an entry is used as the index of its tree row, so both must keep the same
        // order.
        const std::vector<MEMVAL *> entries = sfrs->Entries();
        for (std::size_t row = 0; row < entries.size(); ++row)
            if (entries[row]->name() == "P1")
                sfrs->scrollToItem(sfrs->topLevelItem(static_cast<int>(row)), QAbstractItemView::PositionAtTop);
        frame->bar(OutputBarId)->hide();
        frame->resizeDocks({bar}, {300}, Qt::Vertical);
    };
    // Each scene holds its own copy of the lambda, which would otherwise be gone when this
    // function returns.
    RegisterScene(QStringLiteral("sfr-bar"), [showSfrBar](CPLOVERApp &app) { showSfrBar(app, 0); });
    RegisterScene(QStringLiteral("watch-list"), [showSfrBar](CPLOVERApp &app) { showSfrBar(app, 1); });
    RegisterScene(QStringLiteral("watch-dialog"), [](CPLOVERApp &app) {
        // The dialog is shown without blocking, so it must outlive this function: it is made on
        // the heap and deletes itself when closed.
        auto *dialog = new CWatchDlg(app.mainFrame());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->name = "flag";
        // On the 8051 the bit addresses below 80H start at byte 0x20: 2BH is 43 = 5 * 8 + 3, which
        // is bit 3 of byte 0x25, the same bit that the "flag" watch shows.
        dialog->addressText = "2BH";
        dialog->space = IDataSpace;
        dialog->bitNumber = 3;
        dialog->show();
    });
}

}  // namespace plover51
