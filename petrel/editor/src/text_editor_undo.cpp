// Undo and redo: the view applies the records of the document's ring.
#include "petrel/editor/text_editor.h"

#include <algorithm>

namespace petrel {

// Undo reverses a record and Redo replays it: each switches on the record's kind, puts back the
// caret and scroll saved for that side, then moves the ring by one. Indent and outdent go through
// prefixLines and unprefixLines, which undo each other and hand this template a function from old
// line to new. It swaps the whole run of lines with one insertion and one deletion. A run reaching
// past the last line is cut there, and an empty one changes nothing.
template <class Rewrite> void TextEditor::rewriteLines(int first, int count, Rewrite rewrite)
{
    const int lineCount = document_.GetLineCount();
    const int end = std::min(first + count, lineCount);
    if (first < 0 || first >= end)
        return;
    const std::size_t from = document_.offsetOf({0, first});
    const std::size_t to = end < lineCount ? document_.offsetOf({0, end}) : document_.length();
    std::string block;
    for (int line = first; line < end; ++line) {
        block += rewrite(document_.GetLine(line), line - first);
        if (line + 1 < lineCount)
            block += '\r';
    }
    // The new lines go in before the old ones go, so a block that finds no
    // room loses nothing.
    if (document_.InsertText(document_.positionOf(from), block))
        document_.DeleteRange(from + block.size(), to + block.size());
}

void TextEditor::prefixLines(int first, const std::vector<int> &blanks)
{
    rewriteLines(first, static_cast<int>(blanks.size()),
                 [&](std::string_view line, int i) { return std::string(blanks[i], ' ').append(line); });
}

void TextEditor::unprefixLines(int first, const std::vector<int> &blanks)
{
    // The count is capped at the line's length because substr throws when it starts past the end.
    rewriteLines(first, static_cast<int>(blanks.size()), [&](std::string_view line, int i) {
        return std::string(line.substr(std::min<std::size_t>(blanks[i], line.size())));
    });
}

std::vector<int> TextEditor::leadingBlanks(int first, int end, int width) const
{
    std::vector<int> blanks;
    for (int line = first; line < end; ++line) {
        const std::string_view text = document_.GetLine(line);
        int n = 0;
        // Only blanks count, a tab ends the run: with width 4, "  x" gives 2.
        while (n < width && n < static_cast<int>(text.size()) && text[n] == ' ')
            ++n;
        blanks.push_back(n);
    }
    return blanks;
}

void TextEditor::restoreView(TextPosition caret, TextPosition scroll)
{
    // Scrolling comes first, so that keepCaretInSight has the last word if the window now shows
    // fewer lines or columns than when the position was saved.
    scrollTo(scroll.line, scroll.column);
    caret_ = document_.clamped(caret);
    collapseSelection();
    keepCaretInSight();
}

void TextEditor::Undo()
{
    if (!document_.CanUndo())
        return;
    // A half-entered prefix is dropped, or the next character typed would complete it.
    ctrlQ_ = ctrlK_ = false;
    step([this] {
        const UndoRecord record = document_.PeekUndo();
        const std::size_t typedAt = document_.offsetOf(record.typedAt);
        switch (record.kind) {
        case UndoKind::None: break;
        case UndoKind::CharDeleted: document_.InsertText(record.deletedAt, std::string(1, record.deletedChar)); break;
        case UndoKind::BlockDeleted: document_.InsertText(record.deletedAt, record.deletedText); break;
        case UndoKind::CharTyped:
            // The typing is taken back in reverse: the typed character goes, the overwritten one
            // returns, and last the block deleted before it.
            document_.DeleteCharAt(record.typedAt);
            if (record.overwrite)
                document_.InsertText(record.typedAt, std::string(1, record.deletedChar));
            if (!record.deletedText.empty())
                document_.InsertText(record.deletedAt, record.deletedText);
            break;
        case UndoKind::TextInserted:
            document_.DeleteRange(typedAt, typedAt + record.insertedText.size());
            if (!record.deletedText.empty())
                document_.InsertText(record.deletedAt, record.deletedText);
            break;
        case UndoKind::LinesIndented:
            unprefixLines(record.firstLine, std::vector<int>(record.endLine - record.firstLine, record.indentWidth));
            break;
        case UndoKind::LinesOutdented: prefixLines(record.firstLine, record.outdented); break;
        }
        restoreView(record.caretBefore, record.scrollBefore);
        document_.StepUndo();
    });
}

void TextEditor::Redo()
{
    if (!document_.CanRedo())
        return;
    ctrlQ_ = ctrlK_ = false;
    step([this] {
        const UndoRecord record = document_.PeekRedo();
        // Both offsets are taken before any edit moves the text. Without a deleted block they are
        // equal, so the deletions below need no test for one.
        const std::size_t deletedAt = document_.offsetOf(record.deletedAt);
        const std::size_t deletedEnd = deletedAt + record.deletedText.size();
        switch (record.kind) {
        case UndoKind::None: break;
        case UndoKind::CharDeleted: document_.DeleteCharAt(record.deletedAt); break;
        case UndoKind::BlockDeleted: document_.DeleteRange(deletedAt, deletedEnd); break;
        case UndoKind::CharTyped:
            document_.DeleteRange(deletedAt, deletedEnd);
            document_.TypeChar(record.typedChar, record.typedAt, record.overwrite);
            break;
        case UndoKind::TextInserted:
            document_.DeleteRange(deletedAt, deletedEnd);
            document_.InsertText(record.typedAt, record.insertedText);
            break;
        case UndoKind::LinesIndented:
            prefixLines(record.firstLine, std::vector<int>(record.endLine - record.firstLine, record.indentWidth));
            break;
        // The recorded counts are used again, so each line loses exactly what it lost the first
        // time.
        case UndoKind::LinesOutdented: unprefixLines(record.firstLine, record.outdented); break;
        }
        restoreView(record.caretAfter, record.scrollAfter);
        document_.StepRedo();
    });
}

}  // namespace petrel
