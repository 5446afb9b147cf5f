#pragma once
// What the source view does to its document, without a window: the caret,
// the stream selection and the scroll position, the key table with its
// Ctrl+Q and Ctrl+K prefixes, block indent and outdent, the clipboard
// commands, search and replace, and undo and redo through the document's
// ring. The view turns its events into these calls and paints the result.
//
// Every key and command is one undo step: it opens a pending record with the
// caret and scroll position before it and commits it afterwards.

#include "petrel/editor/editor_doc.h"

#include <optional>
#include <string>
#include <string_view>

namespace petrel {

// The search the Find dialogs leave for Find Next.
struct SearchRequest {
    std::string text;
    bool matchCase = false;
    bool wholeWords = false;
    bool forward = true;
};

// Keys that move or switch rather than type.
enum class EditorKey { Left, Right, Up, Down, Home, End, PageUp, PageDown, Insert, Delete };

// The codes of the characters that act rather than type.
namespace chars {
constexpr char Backspace = '\b';
constexpr char Tab = '\t';
constexpr char Enter = '\r';
constexpr char CtrlK = 0x0B;
constexpr char CtrlQ = 0x11;
constexpr char CtrlT = 0x14;
}  // namespace chars

class TextEditor {
public:
    // The word at the caret reaches left to a blank, tab or one of these, and
    // right to a blank, tab, the line's end or one of the others.
    static constexpr std::string_view kWordLeftStops = ",#(+-*/";
    static constexpr std::string_view kWordRightStops = ",:()+-*/";
    static constexpr int kScrollMargin = 10;  // columns the caret stands inside the edge

    explicit TextEditor(CEditorDoc &document);

    CEditorDoc &document() const { return document_; }

    // Lines and columns that fit the window; the view keeps them current.
    void setVisibleSize(int lines, int columns);
    int visibleLines() const { return visibleLines_; }
    int visibleColumns() const { return visibleColumns_; }
    int topLine() const { return topLine_; }
    int firstColumn() const { return firstColumn_; }
    // Scroll bars and the wheel: the caret stays where it is.
    void scrollTo(int topLine, int firstColumn);

    TextPosition caret() const { return caret_; }
    TextPosition anchor() const { return anchor_; }
    TextPosition selectionEnd() const { return end_; }
    bool hasSelection() const { return anchor_ != end_; }
    TextPosition selectionStart() const { return std::min(anchor_, end_); }
    TextPosition selectionStop() const { return std::max(anchor_, end_); }
    std::string selectedText() const;
    // Selects from anchor to end, the caret at the end.
    void select(TextPosition anchor, TextPosition end);
    // Brings places a change of the text elsewhere left behind back into it.
    void clampToText();

    // Moves the caret by columns and lines, clamped to the text; one column
    // right past a line's end goes to the next line, one left from column 0
    // to the end of the previous one. With the selection rule, the selection
    // end follows the caret while Shift is held or the mouse selects, and
    // otherwise the selection collapses. With scrollFirst the top line moves
    // by the lines first. The view scrolls to keep the caret in sight.
    void MoveCaret(int columns, int lines, bool selectionRule = true, bool scrollFirst = false);
    // The line in sight, the caret at its start.
    void ScrollToLine(int line);

    // The mouse: a click puts the caret (Shift extends the selection), a
    // drag selects, a double click selects the word.
    void click(TextPosition at, bool shift);
    void dragTo(TextPosition at);
    void endMouseSelection() { mouseSelecting_ = false; }
    bool mouseSelecting() const { return mouseSelecting_; }
    void doubleClick(TextPosition at);

    // The key table.
    void keyDown(EditorKey key, bool shift, bool ctrl);
    // A typed character, control codes included (Ctrl+Q arrives as 0x11).
    void character(char c, bool shift, bool ctrl);
    bool prefixPending() const { return ctrlQ_ || ctrlK_; }

    // The commands.
    bool canUndo() const { return document_.CanUndo(); }
    bool canRedo() const { return document_.CanRedo(); }
    void Undo();
    void Redo();
    void Copy();
    void Cut();
    bool canPaste() const;
    void Paste();
    // Searches from the caret (backward: from the selection's start); the
    // text found becomes the selection with the caret at its end.
    std::optional<TextPosition> FindNext(const SearchRequest &request, bool showMessage);
    // The text in place of the selection, or at the caret; one undo step.
    void ReplaceSelection(std::string_view text);
    std::string wordAtCaret() const;
    void collapseSelection();

private:
    struct WordSpan {
        int begin;
        int end;
    };
    WordSpan wordAt(TextPosition at) const;

    // Opens an undo step, runs the edit, commits the step.
    template <class Edit> void step(Edit edit)
    {
        document_.SaveUndoState(caret_, scrollPosition());
        edit();
        document_.CommitUndo(caret_, scrollPosition());
    }
    TextPosition scrollPosition() const { return {firstColumn_, topLine_}; }
    void restoreView(TextPosition caret, TextPosition scroll);

    void moveCaretTo(TextPosition to, bool selectionRule = true);
    void applySelectionRule(bool selectionRule);
    void keepCaretInSight();
    TextPosition wordStep(TextPosition from, int direction) const;

    void home(bool ctrl);
    void deleteKey();
    void backspace();
    void tab(bool shift);
    void enter();
    void printable(char c);
    void prefixed(char prefix, char c);
    void deleteSelectionToClipboard();
    void deleteSelection();
    void deleteWordAtCaret();
    void deleteToLineEnd();
    void insertRecorded(TextPosition at, std::string_view text);
    // Block indent and outdent of the selected lines by a blank or a tab.
    void shiftLines(char c, bool indent);
    // Blanks before, or taken from the front of, each line from first on;
    // one count a line. All the lines change in one edit.
    void prefixLines(int first, const std::vector<int> &blanks);
    void unprefixLines(int first, const std::vector<int> &blanks);
    // The leading blanks of each line in [first, end), up to width.
    std::vector<int> leadingBlanks(int first, int end, int width) const;
    template <class Rewrite> void rewriteLines(int first, int count, Rewrite rewrite);

    CEditorDoc &document_;
    TextPosition caret_;
    TextPosition anchor_;
    TextPosition end_;
    int topLine_ = 0;
    int firstColumn_ = 0;
    int visibleLines_ = 25;
    int visibleColumns_ = 80;
    bool shiftHeld_ = false;
    bool mouseSelecting_ = false;
    bool ctrlQ_ = false;
    bool ctrlK_ = false;
};

}  // namespace petrel
