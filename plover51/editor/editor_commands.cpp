/*
 * Connects the frame's command table to the active source view. AddEditorCommands takes commands
 * the table already has an action for and adds them again with handlers that look up the active
 * view at the moment they run, so no view is held between calls. The bookmark functions work on a
 * single view: toggling goes through the document's line flags, while stepping and clearing use
 * the view's markers. Line numbers differ by one between the two, since the document counts from 1
 * and the view from 0.
 */
#include "plover51/editor/editor_commands.h"

#include "platform/qt/command_table.h"
#include "platform/qt/document_manager.h"
#include "plover51/editor/find_dialog.h"
#include "plover51/editor/source_doc.h"
#include "plover51/editor/source_view.h"
#include "plover51/editor/text_search.h"
#include "plover51/shell/frame_commands.h"
#include "plover51/shell/ide_frame.h"
#include "plover51/shell/ide_help.h"
#include "plover51/shell/private_messages.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>

#include <map>

namespace plover51 {

namespace {

// Scintilla's marker searches take a set of markers with one bit for each marker number, not the
// number itself.
unsigned bookmarkMask() { return 1u << MarkerNumber(BookmarkFlag); }

}  // namespace

void ToggleBookmark(ZSourceView &view)
{
    ZSourceDoc *document = view.document();
    if (document == nullptr)
        return;
    int line = 0;
    int index = 0;
    view.getCursorPosition(&line, &index);
    document->SetLineFlag(line + 1, BookmarkFlag, (document->LineFlags(line + 1) & BookmarkFlag) == 0);
}

bool NextBookmark(ZSourceView &view, bool forward)
{
    int line = 0;
    int index = 0;
    view.getCursorPosition(&line, &index);
    const unsigned mask = bookmarkMask();
    const unsigned message = forward ? QsciScintilla::SCI_MARKERNEXT : QsciScintilla::SCI_MARKERPREVIOUS;
    // The search starts beside the caret's line, as starting on it would find a mark there again
    // and the caret would never move on.
    long found = view.SendScintilla(message, static_cast<unsigned long>(forward ? line + 1 : line - 1), mask);
    if (found < 0) {
        const long lines = view.SendScintilla(QsciScintilla::SCI_GETLINECOUNT);
        found = view.SendScintilla(message, static_cast<unsigned long>(forward ? 0 : lines - 1), mask);
    }
    if (found < 0)
        return false;
    view.setCursorPosition(static_cast<int>(found), 0);
    view.ensureLineVisible(static_cast<int>(found));
    return true;
}

void ClearAllBookmarks(ZSourceView &view) { view.markerDeleteAll(MarkerNumber(BookmarkFlag)); }

void AddEditorCommands(platform::CommandTable &table, ZIDEFrameWnd &frame)
{
    // The editor's own keys, each only where no command of the frame's
    // table has it: the frame's keys win, as its accelerators do.
    const std::map<int, QList<QKeySequence>> keys = {
        {cmd::EditReplace, {QKeySequence(QStringLiteral("Ctrl+H"))}},
        // F2 and Ctrl+F2 are the frame's (the IDE mode, Stop Debugging).
        {cmd::BookmarkToggle, {QKeySequence(QStringLiteral("Alt+F2"))}},
        {cmd::BookmarkNext, {QKeySequence(QStringLiteral("Shift+F2"))}},
        {cmd::BookmarkPrevious, {QKeySequence(QStringLiteral("Alt+Shift+F2"))}},
    };
    auto add = [&table, &keys](int id, std::function<void(ZSourceView &)> handler,
                               std::function<bool(ZSourceView &)> enabled = {},
                               std::function<bool(ZSourceView &)> checked = {}) {
        // The action is used without a check, so each command added here must already be in the
        // table. Its text, shortcuts and icon carry over into the new entry.
        QAction *action = table.action(id);
        platform::CommandSpec spec{id, action->text(), action->shortcuts(), action->icon()};
        if (spec.shortcuts.isEmpty() && keys.contains(id))
            for (const QKeySequence &key : keys.at(id))
                if (table.commandOfKey(key) == 0)
                    spec.shortcuts.append(key);
        // The handler is captured by copy because it outlives this call. Without an active source
        // view the command does nothing.
        spec.handler = [handler] {
            if (ZSourceView *view = ActiveSourceView())
                handler(*view);
        };
        // A command added without a condition of its own is enabled whenever there is an active
        // source view.
        spec.enabled = [enabled] {
            ZSourceView *view = ActiveSourceView();
            return view != nullptr && (!enabled || enabled(*view));
        };
        if (checked)
            spec.checked = [checked] {
                ZSourceView *view = ActiveSourceView();
                return view != nullptr && checked(*view);
            };
        table.add(std::move(spec));
    };
    auto document = [](ZSourceView &view) -> ZSourceDoc & { return *view.document(); };
    auto writable = [](ZSourceView &view) { return !view.isReadOnly(); };

    add(cmd::FileSave, [document](ZSourceView &view) { document(view).DoSave(document(view).path()); });
    add(cmd::FileSaveAs, [document](ZSourceView &view) { document(view).DoSave(QString()); });
    // Closing goes through the manager of the document's template; when the template has none,
    // nothing happens.
    add(cmd::FileClose, [](ZSourceView &view) {
        if (platform::DocumentManager *documents = view.document()->docTemplate()->manager())
            documents->closeDocument(view.document());
    });
    add(
        cmd::EditCut, [](ZSourceView &view) { view.cut(); }, [](ZSourceView &view) { return view.CanCut(); });
    add(
        cmd::EditCopy, [](ZSourceView &view) { view.copy(); }, [](ZSourceView &view) { return view.CanCopy(); });
    // Pasting needs both a writable view and text on the clipboard; a clipboard that holds only an
    // image leaves it disabled.
    add(
        cmd::EditPaste, [](ZSourceView &view) { view.paste(); },
        [writable](ZSourceView &view) { return writable(view) && !QApplication::clipboard()->text().isEmpty(); });
    add(
        cmd::EditUndo, [](ZSourceView &view) { view.undo(); },
        [](ZSourceView &view) { return view.isUndoAvailable(); });
    add(
        cmd::EditRedo, [](ZSourceView &view) { view.redo(); },
        [](ZSourceView &view) { return view.isRedoAvailable(); });
    add(cmd::EditSelectAll, [](ZSourceView &view) { view.selectAll(); });
    // The frame is captured by reference and must therefore outlive the table's handlers.
    add(cmd::EditFind, [&frame](ZSourceView &view) {
        platform::postMessage(frame.handle(), WM_RELOAD_FIND_HISTORY);
        OpenFindDialog(view, false);
    });
    add(
        cmd::EditReplace, [](ZSourceView &view) { OpenFindDialog(view, true); }, writable);
    // With no search text yet there is nothing to repeat, so the Find dialog opens instead.
    add(cmd::EditFindNext, [](ZSourceView &view) {
        if (LastSearch().text.isEmpty())
            OpenFindDialog(view, false);
        else
            FindNext(view, LastSearch());
    });
    add(cmd::BookmarkToggle, ToggleBookmark);
    add(cmd::BookmarkNext, [](ZSourceView &view) { NextBookmark(view, true); });
    add(cmd::BookmarkPrevious, [](ZSourceView &view) { NextBookmark(view, false); });
    add(cmd::BookmarkClearAll, ClearAllBookmarks);
    add(cmd::JumpToLine, [](ZSourceView &view) { view.OnJumpToLine(); });
    // F1: the word at the caret of the active source; without one, Help Topics.
    {
        // This one is not built with add, which would disable it without an active source view,
        // and Help Topics must stay reachable then.
        QAction *action = table.action(cmd::KeywordHelp);
        platform::CommandSpec spec{cmd::KeywordHelp, action->text(), action->shortcuts(), action->icon()};
        spec.handler = [] {
            if (ZSourceView *view = ActiveSourceView())
                view->OnKeywordHelp();
            else
                ShowHelpTopics();
        };
        table.add(std::move(spec));
    }
    // The empty condition keeps the command enabled on read-only views too, so that the state can
    // be switched back; the tick follows the view.
    add(
        cmd::ReadOnly, [](ZSourceView &view) { view.OnReadOnly(); }, {},
        [](ZSourceView &view) { return view.isReadOnly(); });
}

}  // namespace plover51
