/*
 * Holds the caret, the selection and the visible window over a document, and edits the text
 * through them. Caret moves mostly go through moveCaretTo, which clamps the position, applies the
 * selection rule and scrolls. The selection runs from anchor_ to end_, and shiftHeld_ and
 * mouseSelecting_ decide whether a move extends or drops it. Text changes pair the document edit
 * with its undo record, so the order of reading, editing and recording matters.
 */
#include "petrel/editor/text_editor.h"

#include <algorithm>

namespace petrel {

namespace {

// The clipboard holds lines ended the system's way.
std::string clipboardForm(std::string text)
{
    // The document ends its lines with a single CR, so the length stays the same.
    std::replace(text.begin(), text.end(), '\r', '\n');
    return text;
}

}  // namespace

TextEditor::TextEditor(CEditorDoc &document) : document_(document) {}

void TextEditor::setVisibleSize(int lines, int columns)
{
    // With a size of zero, no line could count as in sight in keepCaretInSight.
    visibleLines_ = std::max(lines, 1);
    visibleColumns_ = std::max(columns, 1);
}

// Moves only the window; the caret may stay out of sight until its next move.
void TextEditor::scrollTo(int topLine, int firstColumn)
{
    topLine_ = std::clamp(topLine, 0, document_.GetLineCount() - 1);
    firstColumn_ = std::max(firstColumn, 0);
}

std::string TextEditor::selectedText() const
{
    const std::size_t from = document_.offsetOf(selectionStart());
    const std::size_t to = document_.offsetOf(selectionStop());
    return std::string(document_.text().substr(from, to - from));
}

void TextEditor::select(TextPosition anchor, TextPosition end)
{
    anchor_ = document_.clamped(anchor);
    // The caret goes to the end of the selection, so a later move with Shift extends it from
    // there.
    end_ = caret_ = document_.clamped(end);
    keepCaretInSight();
}

void TextEditor::collapseSelection() { anchor_ = end_ = caret_; }

// The text may have become shorter since these positions were set, and the key handlers use them
// as indexes.
void TextEditor::clampToText()
{
    caret_ = document_.clamped(caret_);
    anchor_ = document_.clamped(anchor_);
    end_ = document_.clamped(end_);
    topLine_ = std::clamp(topLine_, 0, document_.GetLineCount() - 1);
}

void TextEditor::applySelectionRule(bool selectionRule)
{
    if (!selectionRule)
        return;
    if (shiftHeld_ || mouseSelecting_)
        end_ = caret_;
    else
        anchor_ = end_ = caret_;
}

void TextEditor::keepCaretInSight()
{
    // The distance from the edge after scrolling sideways, kept below the width so that the caret
    // stays visible. If it is 5, with 80 visible columns and the caret at column 80, firstColumn_
    // goes from 0 to 5.
    const int inside = std::min(kScrollMargin, visibleColumns_ - 1);
    if (caret_.column < firstColumn_)
        firstColumn_ = std::max(caret_.column - inside, 0);
    else if (caret_.column >= firstColumn_ + visibleColumns_)
        firstColumn_ = std::max(caret_.column - visibleColumns_ + inside, 0);
    if (caret_.line < topLine_)
        topLine_ = caret_.line;
    else if (caret_.line >= topLine_ + visibleLines_)
        topLine_ = caret_.line - visibleLines_ + 1;
}

void TextEditor::moveCaretTo(TextPosition to, bool selectionRule)
{
    caret_ = document_.clamped(to);
    applySelectionRule(selectionRule);
    keepCaretInSight();
}

void TextEditor::MoveCaret(int columns, int lines, bool selectionRule, bool scrollFirst)
{
    const int lastLine = document_.GetLineCount() - 1;
    // Moving the window by the same number of lines keeps the caret on its screen row, except near
    // the ends of the text.
    if (scrollFirst)
        topLine_ = std::clamp(topLine_ + lines, 0, lastLine);
    caret_ = document_.clamped(caret_);
    TextPosition to{caret_.column + columns, std::clamp(caret_.line + lines, 0, lastLine)};
    // Only a step of exactly one column crosses a line end; longer moves are left to the clamp in
    // moveCaretTo.
    if (lines == 0 && columns == 1 && caret_.column >= document_.GetLineLength(caret_.line) && caret_.line < lastLine)
        to = {0, caret_.line + 1};
    else if (lines == 0 && columns == -1 && caret_.column == 0 && caret_.line > 0)
        to = {document_.GetLineLength(caret_.line - 1), caret_.line - 1};
    moveCaretTo(to, selectionRule);
}

void TextEditor::ScrollToLine(int line)
{
    line = std::clamp(line, 0, document_.GetLineCount() - 1);
    // A line out of sight is shown with the line before it as context. If only one line is
    // visible, keepCaretInSight then moves the window down to the line itself.
    if (line < topLine_ || line >= topLine_ + visibleLines_)
        topLine_ = std::max(line - 1, 0);
    caret_ = {0, line};
    anchor_ = end_ = caret_;
    keepCaretInSight();
}

void TextEditor::click(TextPosition at, bool shift)
{
    // Must be set before the move, whose selection rule reads it.
    shiftHeld_ = shift;
    moveCaretTo(at);
}

void TextEditor::dragTo(TextPosition at)
{
    mouseSelecting_ = true;
    moveCaretTo(at);
}

void TextEditor::doubleClick(TextPosition at)
{
    shiftHeld_ = false;
    moveCaretTo(at);
    const WordSpan word = wordAt(caret_);
    // The move has clamped the caret, so the word is looked up at a position within the text.
    select({word.begin, caret_.line}, {word.end, caret_.line});
}

// Grows the span from the column to both sides, each with its own set of stops. The end is
// exclusive, and the span is empty when a stop lies on either side.
TextEditor::WordSpan TextEditor::wordAt(TextPosition at) const
{
    const std::string_view line = document_.GetLine(at.line);
    auto stopsLeft = [](char c) { return c == ' ' || c == '\t' || kWordLeftStops.find(c) != std::string_view::npos; };
    auto stopsRight = [](char c) { return c == ' ' || c == '\t' || kWordRightStops.find(c) != std::string_view::npos; };
    int begin = std::min(at.column, static_cast<int>(line.size()));
    int end = begin;
    while (begin > 0 && !stopsLeft(line[begin - 1]))
        --begin;
    while (end < static_cast<int>(line.size()) && !stopsRight(line[end]))
        ++end;
    return {begin, end};
}

std::string TextEditor::wordAtCaret() const
{
    const WordSpan word = wordAt(caret_);
    return std::string(document_.GetLine(caret_.line).substr(word.begin, word.end - word.begin));
}

void TextEditor::Copy()
{
    // Without a selection the clipboard keeps what it holds.
    if (hasSelection())
        document_.environment().setClipboardText(clipboardForm(selectedText()));
}

void TextEditor::Cut()
{
    step([this] { deleteSelectionToClipboard(); });
}

bool TextEditor::canPaste() const
{
    const std::optional<std::string> text = document_.environment().clipboardText();
    return text && !text->empty();
}

void TextEditor::Paste()
{
    if (const std::optional<std::string> text = document_.environment().clipboardText())
        ReplaceSelection(*text);
}

void TextEditor::ReplaceSelection(std::string_view text)
{
    // The deletion leaves the caret at the start of the selection, where the text then goes in. An
    // empty text only deletes.
    step([this, text] {
        deleteSelection();
        insertRecorded(caret_, text);
    });
}

std::optional<TextPosition> TextEditor::FindNext(const SearchRequest &request, bool showMessage)
{
    // Going backward from the caret would find the selected match again: for a match at columns 4
    // to 7 the caret stands at 7, and 4 lies before it. Starting at 4 leaves it out.
    const TextPosition from = request.forward || !hasSelection() ? caret_ : selectionStart();
    const std::optional<TextPosition> found =
        document_.Find(from, request.text, request.matchCase, request.wholeWords, request.forward, showMessage);
    if (found)
        select(*found, {found->column + static_cast<int>(request.text.size()), found->line});
    return found;
}

void TextEditor::deleteSelection()
{
    if (!hasSelection())
        return;
    const TextPosition start = selectionStart();
    // The record needs the text, so it is made before DeleteRange removes it.
    document_.SetUndoDeletedBlock(selectedText(), start);
    document_.DeleteRange(document_.offsetOf(start), document_.offsetOf(selectionStop()));
    // With Shift still held, the move would keep the old anchor and leave a selection behind.
    shiftHeld_ = false;
    moveCaretTo(start);
}

void TextEditor::deleteSelectionToClipboard()
{
    Copy();
    deleteSelection();
}

void TextEditor::insertRecorded(TextPosition at, std::string_view text)
{
    if (text.empty())
        return;
    at = document_.clamped(at);
    // No position comes back when the insertion fails, and then nothing is recorded.
    const std::optional<TextPosition> after = document_.InsertText(at, text);
    if (!after)
        return;
    // The record holds the text as the buffer took it.
    const std::size_t from = document_.offsetOf(at);
    const std::size_t to = document_.offsetOf(*after);
    document_.SetUndoInsertedText(std::string(document_.text().substr(from, to - from)), at);
    shiftHeld_ = false;
    moveCaretTo(*after);
}

}  // namespace petrel
