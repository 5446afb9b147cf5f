#pragma once
// The source document of the stand-alone IDE: the whole text of one source
// in one growable buffer with a line-start index, the editing primitives the
// source view calls, a text search and a ring of undo records. The buffer's
// free room is a gap kept where the last edit was, so that a key stroke
// moves the characters between it and the caret, not the text after it.
//
// In the buffer every line ends with a single carriage return; line feeds
// never stay and tabs become blanks as text enters. A file with CR, LF or
// CR LF line ends loads line by line; a save keeps the file's own bytes
// wherever the user did not edit, and its line end (FileImage). Lines and
// columns are counted from 0; tab stops from 1, as their formulas say.
// The buffer grows whenever text needs the room; an edit is dropped only
// when no larger buffer can be had.

#include "petrel/editor/editor_environment.h"
#include "petrel/editor/file_image.h"
#include "petrel/editor/line_index.h"
#include "petrel/editor/text_position.h"
#include "petrel/editor/undo_record.h"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace petrel {

// Told what happens to a document, for its views.
class EditorDocObserver {
public:
    virtual ~EditorDocObserver();
    virtual void textChanged() {}
    virtual void modifiedChanged(bool /*modified*/) {}
};

class CEditorDoc {
public:
    static constexpr std::size_t kNewCapacity = 0x10000;
    static constexpr std::size_t kLoadSpare = 0x10000;  // room after a loaded text
    static constexpr std::size_t kGrowStep = 0x4000;    // the least a buffer grows by
    static constexpr std::size_t kLowWater = 1024;      // typing grows the buffer below this much room
    static constexpr std::size_t kReserve = 100;        // room a single character may not take
    static constexpr int kMaxTabBlanks = 20;            // blanks a typed tab inserts at most
    static constexpr int kUndoSlots = 100;

    explicit CEditorDoc(EditorEnvironment &environment = EditorEnvironment::standard());
    ~CEditorDoc();
    CEditorDoc(const CEditorDoc &) = delete;
    CEditorDoc &operator=(const CEditorDoc &) = delete;

    EditorEnvironment &environment() const { return environment_; }

    // A new, empty document: true when its buffer exists, else says so.
    bool OnNewDocument();
    // Loads the file; false, with the document as it was, when the file
    // cannot be read (said with the reason) or no buffer can hold it
    // (loaded() tells the same). A file holding NUL bytes loads with a
    // warning.
    bool OnOpenDocument(const std::string &path);
    // Writes WriteText(); the old file is replaced only by a complete new
    // one. A failed save is said and leaves the document modified.
    bool OnSaveDocument(const std::string &path);

    // Takes a file's bytes as the text: the number of characters stored, or
    // -1, with the text as it was, when no buffer can hold them.
    long long ReadText(std::string_view bytes);
    // The text as its file is to hold it: the loaded bytes of every line
    // the user left alone, the file's line end for new lines (LF in a new
    // document).
    std::string WriteText() const;
    std::string_view LineEnd() const { return image_.LineEnd(); }
    // The last load succeeded.
    bool loaded() const { return loaded_; }

    const std::string &GetPathName() const { return path_; }
    // Also makes the file's name the title.
    void SetPathName(const std::string &path);
    const std::string &GetTitle() const { return title_; }
    void SetTitle(const std::string &title) { title_ = title; }
    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified = true);

    void addObserver(EditorDocObserver *observer);
    void removeObserver(EditorDocObserver *observer);

    int GetLineCount() const { return lines_.count(); }
    // A line without its end; empty for a missing line.
    std::string_view GetLine(int line) const;
    // Characters before the line's end; 0 for a missing line.
    int GetLineLength(int line) const;
    // The character at a place: '\r' at a line's end, 0 past the text.
    char GetCharAt(TextPosition at) const;
    // The whole text, lines ended by carriage returns (the gap moves to
    // its end for it).
    std::string_view text() const;
    std::size_t length() const { return length_; }
    std::size_t capacity() const { return capacity_; }
    std::size_t freeSpace() const { return capacity_ - length_; }
    // A place clamped into the text, as a buffer offset, and back.
    std::size_t offsetOf(TextPosition at) const;
    TextPosition positionOf(std::size_t offset) const;
    TextPosition clamped(TextPosition at) const;

    // Editing primitives; each marks the document modified.
    // A tab inserts blanks up to the next tab stop, a carriage return splits
    // the line, a character from blank up is inserted or, with overwrite,
    // replaces the one at the place (not a line end); other control
    // characters insert nothing. Gives the number of characters inserted.
    int TypeChar(char c, TextPosition at, bool overwrite);
    // Removing a line's end joins the line with the next.
    void DeleteCharAt(TextPosition at);
    void InsertNewlineAt(TextPosition at);
    // Characters one by one, as TypeChar inserts them.
    bool InsertString(TextPosition at, std::string_view text);
    // A block that may hold line ends (CR LF, LF or CR); a tab becomes one
    // blank. Gives the place after the block, or nothing when it did not fit.
    std::optional<TextPosition> InsertText(TextPosition at, std::string_view text);
    void DeleteRange(std::size_t from, std::size_t to);

    // Searches from a place over the whole text, wrapping: forward, the
    // start line from the place on, then the lines after it; backward, the
    // start line before the place, then the lines before it, each line from
    // its end. The start line's other side comes last. Gives where the match
    // begins; "Unable to find: %s" when asked and nothing matched.
    std::optional<TextPosition> Find(TextPosition from, std::string_view text, bool matchCase, bool wholeWords,
                                     bool forward, bool showMessage) const;
    // Every match in text order, none overlapping the one before it.
    std::vector<TextPosition> FindAll(std::string_view text, bool matchCase, bool wholeWords) const;

    int TabWidth() const;
    // Tab stops of 1-based columns: 1, 1 + width, 1 + 2 * width, ...
    int NextTabStop(int column) const;
    int PrevTabStop(int column) const;

    // The undo ring. A key stroke or command starts a pending record with the
    // caret and scroll position before it, fills it through the setters and
    // commits it with the position after it. At most 99 steps stay undoable.
    void SaveUndoState(TextPosition caret, TextPosition scroll);
    void SetUndoDeletedChar(char c, TextPosition at);
    void SetUndoDeletedBlock(std::string text, TextPosition at);
    void SetUndoTypedChar(char c, TextPosition at, bool overwrite);
    void SetUndoInsertedText(std::string text, TextPosition at);
    void SetUndoIndent(char c, int firstLine, int endLine, int width);
    void SetUndoOutdent(char c, int firstLine, int endLine, std::vector<int> removed);
    void CommitUndo(TextPosition caret, TextPosition scroll);
    const UndoRecord &pendingUndo() const { return pending_; }
    bool CanUndo() const { return head_ != oldest_; }
    bool CanRedo() const { return head_ != redoLimit_; }
    const UndoRecord &PeekUndo() const;
    void StepUndo();
    const UndoRecord &PeekRedo() const;
    void StepRedo();

private:
    // A buffer for `capacity` characters and the end mark; null when there
    // is no memory for it.
    static std::unique_ptr<char[]> allocate(std::size_t capacity);

    // A larger buffer by max(request, 16 KB); false, with everything as it
    // was, when none can be had.
    bool GrowBuffer(std::size_t request);
    // The raw edits, keeping the line index; the insertion needs its room.
    void insertAt(TextPosition at, std::string_view bytes);
    // One character, refused when the room left is below the reserve.
    bool insertChar(TextPosition at, char c);
    void eraseRange(std::size_t from, std::size_t to);
    // After a new buffer took the whole text, the gap after it.
    void RebuildLineIndex()
    {
        gapStart_ = length_;
        lines_.rebuild(text());
    }
    std::size_t gapLength() const { return capacity_ - length_; }
    // Where the character at a text offset lies in the buffer.
    std::size_t place(std::size_t offset) const { return offset < gapStart_ ? offset : offset + gapLength(); }
    // Moves the gap to begin at a text offset.
    void moveGap(std::size_t offset) const;
    void changed();

    EditorEnvironment &environment_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    std::size_t length_ = 0;
    // The gap: capacity_ - length_ bytes from here. Reading a line or the
    // whole text moves it out of the way, so it may move in const calls.
    mutable std::size_t gapStart_ = 0;
    LineIndex lines_;
    FileImage image_;
    std::string path_;
    std::string title_;
    bool modified_ = false;
    bool loaded_ = false;
    std::vector<EditorDocObserver *> observers_;

    UndoRecord pending_;
    std::array<UndoRecord, kUndoSlots> ring_;
    int head_ = 0;
    int oldest_ = 0;
    int redoLimit_ = 0;
};

}  // namespace petrel
