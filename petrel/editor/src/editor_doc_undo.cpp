/*
 * Keeps the undo history as a ring of records. SaveUndoState starts a pending record, the SetUndo
 * methods fill it, and CommitUndo moves it into the ring at head_. The slots from oldest_ up to
 * head_ are steps to undo, those from head_ up to redoLimit_ steps to redo. Peeking and stepping
 * leave the text alone: stepping only moves head_.
 */
#include "petrel/editor/editor_doc.h"

namespace petrel {

namespace {

int next(int slot) { return (slot + 1) % CEditorDoc::kUndoSlots; }
// Adding kUndoSlots - 1 steps back without a negative remainder, so slot 0 leads to the last slot.
int previous(int slot) { return (slot + CEditorDoc::kUndoSlots - 1) % CEditorDoc::kUndoSlots; }

}  // namespace

void CEditorDoc::SaveUndoState(TextPosition caret, TextPosition scroll)
{
    pending_ = {};
    pending_.caretBefore = caret;
    pending_.scrollBefore = scroll;
}

void CEditorDoc::SetUndoDeletedChar(char c, TextPosition at)
{
    pending_.deletedChar = c;
    pending_.deletedAt = at;
    pending_.kind = UndoKind::CharDeleted;
}

void CEditorDoc::SetUndoDeletedBlock(std::string text, TextPosition at)
{
    pending_.deletedText = std::move(text);
    pending_.deletedAt = at;
    pending_.kind = UndoKind::BlockDeleted;
}

// A deletion recorded earlier in the same step stays in the record; only the kind changes. One
// record can thus hold both the old text and what replaced it.
void CEditorDoc::SetUndoTypedChar(char c, TextPosition at, bool overwrite)
{
    pending_.typedChar = c;
    pending_.typedAt = at;
    pending_.overwrite = overwrite;
    pending_.kind = UndoKind::CharTyped;
}

void CEditorDoc::SetUndoInsertedText(std::string text, TextPosition at)
{
    pending_.insertedText = std::move(text);
    pending_.typedAt = at;
    pending_.kind = UndoKind::TextInserted;
}

void CEditorDoc::SetUndoIndent(char c, int firstLine, int endLine, int width)
{
    pending_.indentChar = c;
    pending_.firstLine = firstLine;
    pending_.endLine = endLine;
    pending_.indentWidth = width;
    pending_.kind = UndoKind::LinesIndented;
}

void CEditorDoc::SetUndoOutdent(char c, int firstLine, int endLine, std::vector<int> removed)
{
    pending_.indentChar = c;
    pending_.firstLine = firstLine;
    pending_.endLine = endLine;
    pending_.outdented = std::move(removed);
    pending_.kind = UndoKind::LinesOutdented;
}

void CEditorDoc::CommitUndo(TextPosition caret, TextPosition scroll)
{
    // A step that recorded no change leaves the ring and its redo steps alone.
    if (pending_.kind == UndoKind::None)
        return;
    pending_.caretAfter = caret;
    pending_.scrollAfter = scroll;
    ring_[head_] = std::move(pending_);
    head_ = next(head_);
    // The slot before the oldest stays empty, so at most 99 steps are kept.
    if (head_ == oldest_)
        oldest_ = next(oldest_);
    // A new step puts an end to redo, since the records beyond it no longer fit the text.
    redoLimit_ = head_;
    pending_ = {};
}

// The result is a step to undo only while head_ differs from oldest_.
const UndoRecord &CEditorDoc::PeekUndo() const { return ring_[previous(head_)]; }

void CEditorDoc::StepUndo()
{
    if (head_ != oldest_)
        head_ = previous(head_);
}

// The result is a step to redo only while head_ differs from redoLimit_.
const UndoRecord &CEditorDoc::PeekRedo() const { return ring_[head_]; }

void CEditorDoc::StepRedo()
{
    if (head_ != redoLimit_)
        head_ = next(head_);
}

}  // namespace petrel
