// The source view's commands, their enable rules and its popup menu.
#include "petrel/editor/command_ids.h"
#include "petrel/editor/debug_session.h"
#include "petrel/editor/editor_message.h"
#include "petrel/editor/qt/editor_view.h"
#include "petrel/editor/qt/save_dialog.h"
#include "petrel/editor/qt/source_view_host.h"

#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace petrel {

namespace {

// The ids this view answers for. isCommandEnabled falls back to this table, so an id listed here
// without a case of its own there, such as Save or Find, stays enabled at all times, while an id
// found in neither place is disabled and runCommand refuses it.
constexpr int kCommands[] = {
    cmd::Assemble,
    cmd::ToggleBreakpoint,
    cmd::RemoveAllBreakpoints,
    cmd::RunToCursor,
    cmd::FindInFiles,
    cmd::AddWatch,
    cmd::Save,
    cmd::Print,
    cmd::PrintDirect,
    cmd::PrintPreview,
    cmd::Copy,
    cmd::Cut,
    cmd::Find,
    cmd::Paste,
    cmd::Replace,
    cmd::Undo,
    cmd::Redo,
};

struct PopupItem {
    int id;
    const char *text;
};
constexpr PopupItem kPopupItems[] = {
    {cmd::Undo, "Undo"},
    {cmd::Redo, "Redo"},
    {cmd::Cut, "Cut"},
    {cmd::Copy, "Copy"},
    {cmd::Paste, "Paste"},
    {cmd::Find, "Find"},
    {cmd::FindInFiles, "Find in Files"},
    {cmd::Replace, "Replace"},
};

}  // namespace

std::span<const int> CEditorView::commands() { return kCommands; }

bool CEditorView::handlesCommand(int id)
{
    return std::find(std::begin(kCommands), std::end(kCommands), id) != std::end(kCommands);
}

// The session may be null. Both started and running are then false, which disables the breakpoint
// commands and run to cursor but leaves editing and searching as they are.
bool CEditorView::isCommandEnabled(int id) const
{
    const DebugSession *session = host_.session();
    const bool started = session != nullptr && session->started();
    const bool running = session != nullptr && session->running();
    switch (id) {
    case cmd::Assemble: return host_.assemblerIdle() && !running && host_.findInFilesIdle();
    case cmd::ToggleBreakpoint: return started;
    // The started test comes first because it also rules out a null session before the pointer is
    // used.
    case cmd::RemoveAllBreakpoints: return started && session->hasBreakpoints();
    case cmd::RunToCursor: return started && !running;
    case cmd::FindInFiles: return host_.assemblerIdle() && host_.findInFilesIdle();
    case cmd::Copy:
    case cmd::Cut: return editor_.hasSelection();
    case cmd::Paste: return editor_.canPaste();
    case cmd::Undo: return editor_.canUndo();
    case cmd::Redo: return editor_.canRedo();
    default: return handlesCommand(id);
    }
}

// The cut is an upper limit only: a shorter word passes whole, and an empty one stays empty.
std::string CEditorView::presetWord() const { return editor_.wordAtCaret().substr(0, kMaxPresetLength); }

// The enable rules are applied again here, so a stale menu or shortcut cannot run a disabled
// command. The cases rely on this: the breakpoint cases use session without a null test because
// their rule demands a started one. True means the command was dispatched, even if a dialog was
// cancelled or a save failed.
bool CEditorView::runCommand(int id)
{
    if (!isCommandEnabled(id))
        return false;
    DebugSession *session = host_.session();
    const std::string &path = document_.GetPathName();
    switch (id) {
    case cmd::Assemble:
        // Only a started session that is halted can be met here, since Assemble is disabled while
        // the simulator runs.
        if (session != nullptr && session->started())
            session->stop();
        if (!host_.saveAllSources())
            break;
        host_.startAssembler(document_.GetPathName());
        host_.refreshAllViews();
        break;
    case cmd::ToggleBreakpoint:
        session->toggleBreakpoint(path, editor_.caret().line);
        viewport()->update();
        break;
    case cmd::RemoveAllBreakpoints:
        session->clearBreakpoints();
        viewport()->update();
        break;
    case cmd::RunToCursor:
        session->runToCursor(path, editor_.caret().line);
        // If the session is already at rest when the call returns, all views are refreshed at
        // once; while it still runs, only this view is, at the end of the method.
        if (!session->running())
            host_.refreshAllViews();
        break;
    case cmd::FindInFiles:
        // The sources go to disk first; the search runs whatever came of it.
        host_.saveAllSources();
        host_.findInFiles(presetWord());
        break;
    case cmd::AddWatch: host_.addWatch(presetWord()); break;
    case cmd::Find:
        if (host_.runFindDialog(presetWord()))
            FindNext(true);
        break;
    case cmd::Replace:
        // The selection is dropped and the view redrawn before the dialog opens, so the search
        // starts from a plain caret.
        editor_.collapseSelection();
        refresh();
        host_.runReplaceDialog(*this, presetWord());
        break;
    case cmd::Save: save(); break;
    case cmd::Print: {
        QPrinter printer;
        QPrintDialog dialog(&printer, this);
        // Cancelling the dialog skips print and so shows no message; only a print job that could
        // not begin does.
        if (dialog.exec() == QDialog::Accepted && !print(printer))
            showEditorMessage("Unable to start printing.", platform::IconKind::Error);
        break;
    }
    case cmd::PrintDirect: {
        QPrinter printer;
        if (!print(printer))
            showEditorMessage("Unable to start printing.", platform::IconKind::Error);
        break;
    }
    case cmd::PrintPreview: {
        QPrintPreviewDialog preview(this);
        // The preview can ask for its pages more than once, and each time the whole source is laid
        // out again for the printer it passes.
        connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *printer) { print(*printer); });
        preview.exec();
        break;
    }
    case cmd::Copy: editor_.Copy(); break;
    case cmd::Cut: editor_.Cut(); break;
    case cmd::Paste: editor_.Paste(); break;
    case cmd::Undo: editor_.Undo(); break;
    case cmd::Redo: editor_.Redo(); break;
    default: return false;
    }
    refresh();
    return true;
}

// An untitled document asks for a path first; cancelling gives an empty path and returns false
// without writing. The host learns of a chosen path before the write, but the main title changes
// only after the write succeeds.
bool CEditorView::save()
{
    std::string path = document_.GetPathName();
    if (path.empty()) {
        path = askSourceSavePath(this, host_.dialogFolder());
        if (!path.empty())
            host_.folderChosen(path);
    }
    if (path.empty() || !document_.OnSaveDocument(path))
        return false;
    host_.setMainTitle(title());
    return true;
}

// The enabled states are taken once, at creation, so a menu kept for later would show old ones.
// The parent owns the menu. The object names carry the command ids as decimal text.
QMenu *CEditorView::createPopupMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QString::number(cmd::SourcePopupMenu));
    for (const PopupItem &item : kPopupItems) {
        QAction *action = menu->addAction(QString::fromLatin1(item.text));
        action->setObjectName(QString::number(item.id));
        action->setEnabled(isCommandEnabled(item.id));
        const int id = item.id;
        connect(action, &QAction::triggered, this, [this, id] { runCommand(id); });
    }
    return menu;
}

}  // namespace petrel
