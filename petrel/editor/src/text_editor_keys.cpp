// The key table of the source view.
#include "petrel/editor/text_editor.h"

#include <algorithm>
#include <cctype>

namespace petrel {

namespace {

// Line ends and NUL count as gaps, so words also end where a line or the text does.
bool isGap(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\0'; }

}  // namespace

void TextEditor::keyDown(EditorKey key, bool shift, bool ctrl)
{
    // A key from this table drops a prefix that is still waiting for its character.
    ctrlQ_ = ctrlK_ = false;
    shiftHeld_ = shift;
    // The handlers index lines by the caret, so it must lie within the text before they run.
    clampToText();
    const int lastLine = document_.GetLineCount() - 1;
    step([&] {
        switch (key) {
        case EditorKey::Left:
            if (ctrl)
                moveCaretTo(wordStep(caret_, -1));
            else
                MoveCaret(-1, 0);
            break;
        case EditorKey::Right:
            if (ctrl)
                moveCaretTo(wordStep(caret_, 1));
            else
                MoveCaret(1, 0);
            break;
        // With Ctrl the window moves along with the caret.
        case EditorKey::Up: MoveCaret(0, -1, true, ctrl); break;
        case EditorKey::Down: MoveCaret(0, 1, true, ctrl); break;
        case EditorKey::Home: home(ctrl); break;
        case EditorKey::End:
            if (ctrl)
                moveCaretTo({document_.GetLineLength(lastLine), lastLine});
            else
                moveCaretTo({document_.GetLineLength(caret_.line), caret_.line});
            break;
        case EditorKey::PageUp: MoveCaret(0, ctrl ? -caret_.line : -(visibleLines_ + 1)); break;
        case EditorKey::PageDown: MoveCaret(0, ctrl ? lastLine - caret_.line : visibleLines_ + 1); break;
        case EditorKey::Insert:
            document_.environment().setOverwriteMode(!document_.environment().overwriteMode());
            break;
        case EditorKey::Delete: deleteKey(); break;
        }
    });
}

void TextEditor::character(char c, bool shift, bool ctrl)
{
    shiftHeld_ = shift;
    clampToText();
    if (ctrlQ_ || ctrlK_) {
        // A prefix applies to the next character only.
        const char prefix = ctrlQ_ ? 'Q' : 'K';
        ctrlQ_ = ctrlK_ = false;
        step([&] { prefixed(prefix, c); });
        return;
    }
    step([&] {
        switch (c) {
        case chars::Backspace: backspace(); break;
        case chars::Tab: tab(shift); break;
        case chars::Enter: enter(); break;
        // A prefix only sets its flag here; the next call hands its character to prefixed.
        case chars::CtrlQ: ctrlQ_ = true; break;
        case chars::CtrlK: ctrlK_ = true; break;
        case chars::CtrlT: deleteWordAtCaret(); break;
        case ' ':
            // With Ctrl a blank shifts the selected lines by one column, and Shift turns the
            // direction round.
            if (ctrl)
                shiftLines(' ', !shift);
            else
                printable(c);
            break;
        default:
            // As a plain char, bytes above 0x7F may be negative and would fail the comparison
            // without the cast. Other control characters are dropped.
            if (static_cast<unsigned char>(c) >= 0x20)
                printable(c);
            break;
        }
    });
}

// Letters count in either case. An unknown one does nothing but still uses up the prefix, which
// character has already cleared.
void TextEditor::prefixed(char prefix, char c)
{
    const int lastLine = document_.GetLineCount() - 1;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (prefix == 'Q') {
        switch (letter) {
        case 'B': moveCaretTo(anchor_); break;
        case 'D': moveCaretTo({document_.GetLineLength(caret_.line), caret_.line}); break;
        case 'E': moveCaretTo({caret_.column, topLine_}); break;
        case 'K': moveCaretTo(end_); break;
        case 'S': moveCaretTo({0, caret_.line}); break;
        case 'X': moveCaretTo({caret_.column, std::min(topLine_ + visibleLines_ - 1, lastLine)}); break;
        case 'Y': deleteToLineEnd(); break;
        default: break;
        }
    } else {
        switch (letter) {
        case 'I': shiftLines(' ', true); break;
        case 'T': {
            const WordSpan word = wordAt(caret_);
            select({word.begin, caret_.line}, {word.end, caret_.line});
            break;
        }
        case 'U': shiftLines(' ', false); break;
        default: break;
        }
    }
}

TextPosition TextEditor::wordStep(TextPosition from, int direction) const
{
    // To the start of the previous or next word; a line's end separates words.
    auto stepOne = [this, direction](TextPosition at) {
        if (direction > 0) {
            if (at.column < document_.GetLineLength(at.line))
                return TextPosition{at.column + 1, at.line};
            return at.line + 1 < document_.GetLineCount() ? TextPosition{0, at.line + 1} : at;
        }
        if (at.column > 0)
            return TextPosition{at.column - 1, at.line};
        return at.line > 0 ? TextPosition{document_.GetLineLength(at.line - 1), at.line - 1} : at;
    };
    // Punctuation is no gap here, so "a,b" is a single word for these moves, whatever stops
    // wordAt.
    auto startsWord = [this](TextPosition at) {
        return !isGap(document_.GetCharAt(at)) &&
            (at.column == 0 || isGap(document_.GetCharAt({at.column - 1, at.line})));
    };
    // In "ab  cd" a step right from column 0 ends at 4, and steps left from 5 end at 4 and then at
    // 0.
    TextPosition at = from;
    for (;;) {
        const TextPosition next = stepOne(at);
        // At either end of the text stepOne returns its argument. Without a further word the caret
        // therefore ends up at the very start or end.
        if (next == at)
            return at;
        at = next;
        if (startsWord(at))
            return at;
    }
}

void TextEditor::home(bool ctrl)
{
    if (ctrl) {
        moveCaretTo({0, 0});
        return;
    }
    const std::string_view line = document_.GetLine(caret_.line);
    const std::size_t nonBlank = line.find_first_not_of(' ');
    // In a line of blanks alone, its end takes the place of the first other character.
    const int first = nonBlank == std::string_view::npos ? static_cast<int>(line.size()) : static_cast<int>(nonBlank);
    // Repeated presses alternate: in "  mov" the caret goes from column 5 to 2, then to 0, then
    // back to 2.
    moveCaretTo({caret_.column == first ? 0 : first, caret_.line});
}

void TextEditor::deleteKey()
{
    if (hasSelection()) {
        // Deleting a selection with this key also puts it on the clipboard, unlike typing over it.
        deleteSelectionToClipboard();
        return;
    }
    if (document_.offsetOf(caret_) >= document_.length())
        return;
    // The character has to be read while it is still there; at the end of a line it is the CR.
    document_.SetUndoDeletedChar(document_.GetCharAt(caret_), caret_);
    document_.DeleteCharAt(caret_);
}

void TextEditor::backspace()
{
    if (caret_ == TextPosition{0, 0})
        return;
    // At the start of a line this step goes to the end of the line before, so the deletion takes
    // the CR between them and joins the two.
    MoveCaret(-1, 0);
    document_.SetUndoDeletedChar(document_.GetCharAt(caret_), caret_);
    document_.DeleteCharAt(caret_);
    // With Shift held the move has extended the selection, which would otherwise outlast the
    // deleted character.
    collapseSelection();
}

void TextEditor::tab(bool shift)
{
    if (hasSelection()) {
        shiftLines('\t', !shift);
        return;
    }
    // Tab stops count columns from 1 and the caret from 0, hence the 1 added here and taken off
    // again below.
    const int column = caret_.column + 1;
    if (shift) {
        // Its Shift belongs to the key: the move selects nothing.
        shiftHeld_ = false;
        moveCaretTo({document_.PrevTabStop(column) - 1, caret_.line});
        return;
    }
    // With stops at 1, 5 and 9 and the caret at column 5, column is 6, and 3 blanks bring the
    // caret to column 8.
    const int blanks = document_.NextTabStop(column) - column;
    if (document_.environment().overwriteMode()) {
        // The blanks take the place of the characters up to the tab stop.
        const int end = std::min(caret_.column + blanks, document_.GetLineLength(caret_.line));
        // The range ends with the line at the latest, so its CR stays. At the line's end nothing
        // is replaced and the blanks are simply added.
        if (end > caret_.column) {
            const std::size_t from = document_.offsetOf(caret_);
            // The insertion below adds its text to this same record, so undo has both the old
            // characters and the blanks.
            document_.SetUndoDeletedBlock(
                std::string(document_.GetLine(caret_.line).substr(caret_.column, end - caret_.column)), caret_);
            document_.DeleteRange(from, from + (end - caret_.column));
        }
    }
    insertRecorded(caret_, std::string(blanks, ' '));
}

void TextEditor::enter()
{
    const TextPosition at = caret_;
    const int lines = document_.GetLineCount();
    document_.InsertNewlineAt(at);
    // An unchanged line count shows that the insertion failed; the caret then stays and no undo
    // step is recorded.
    if (document_.GetLineCount() == lines)
        return;
    document_.SetUndoTypedChar(chars::Enter, at, false);
    shiftHeld_ = false;
    moveCaretTo({0, at.line + 1});
}

void TextEditor::printable(char c)
{
    // Must be read before the deletion. A character that replaces a selection is inserted even in
    // overwrite mode, because the selected text has already made room for it.
    const bool hadSelection = hasSelection();
    deleteSelection();
    const TextPosition at = caret_;
    const bool overwrite =
        !hadSelection && document_.environment().overwriteMode() && at.column < document_.GetLineLength(at.line);
    // Read before TypeChar writes over it.
    const char replaced = document_.GetCharAt(at);
    if (document_.TypeChar(c, at, overwrite) == 0)
        return;
    // The deleted character is recorded first, because each call sets the kind and the record has
    // to end up as a typed character.
    if (overwrite)
        document_.SetUndoDeletedChar(replaced, at);
    document_.SetUndoTypedChar(c, at, overwrite);
    shiftHeld_ = false;
    moveCaretTo({at.column + 1, at.line});
}

void TextEditor::deleteWordAtCaret()
{
    const WordSpan word = wordAt(caret_);
    if (word.begin == word.end)
        return;
    // Selecting the word lets the usual path for cutting handle clipboard, undo record and
    // deletion.
    select({word.begin, caret_.line}, {word.end, caret_.line});
    deleteSelectionToClipboard();
}

void TextEditor::deleteToLineEnd()
{
    const int length = document_.GetLineLength(caret_.line);
    // At the end of a line nothing happens: the CR is left alone, so lines are not joined.
    if (caret_.column >= length)
        return;
    std::string rest(document_.GetLine(caret_.line).substr(caret_.column));
    // The clipboard gets the text before it is moved into the undo record. It lies within one
    // line, so there are no line ends to convert.
    document_.environment().setClipboardText(rest);
    const std::size_t from = document_.offsetOf(caret_);
    document_.SetUndoDeletedBlock(std::move(rest), caret_);
    document_.DeleteRange(from, from + (length - caret_.column));
    collapseSelection();
}

void TextEditor::shiftLines(char c, bool indent)
{
    if (anchor_.line == end_.line)
        return;
    const int lineCount = document_.GetLineCount();
    const TextPosition start = selectionStart();
    const TextPosition stop = selectionStop();
    const int first = start.line;
    const int end = std::min(stop.column > 0 ? stop.line + 1 : stop.line, lineCount);
    const int width = c == '\t' ? document_.TabWidth() : 1;
    // Read now, because anchor_ and end_ are set anew below.
    const bool backward = end_ < anchor_;
    if (indent) {
        prefixLines(first, std::vector<int>(end - first, width));
        document_.SetUndoIndent(c, first, end, width);
    } else {
        // Lines can give up different numbers of blanks, so the record keeps a count for each.
        std::vector<int> removed = leadingBlanks(first, end, width);
        // If no line has a blank to give up, neither the text nor the undo record changes.
        if (std::any_of(removed.begin(), removed.end(), [](int n) { return n > 0; })) {
            unprefixLines(first, removed);
            document_.SetUndoOutdent(c, first, end, std::move(removed));
        }
    }
    // The selection now covers the whole lines, in its old direction.
    const TextPosition from{0, first};
    // Behind the last line there is no line start to select up to, so its end serves instead. Its
    // length is read after the shift, which may have changed it.
    const TextPosition to =
        end < lineCount ? TextPosition{0, end} : TextPosition{document_.GetLineLength(lineCount - 1), lineCount - 1};
    anchor_ = backward ? to : from;
    end_ = caret_ = backward ? from : to;
    keepCaretInSight();
}

}  // namespace petrel
