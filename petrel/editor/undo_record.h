#pragma once
// One edit step of a source document, as the undo ring keeps it.
//
// One key stroke or command fills one pending record; several setters may
// fill it in turn (typing over a selection first records the deleted block,
// then the typed character), and the last kind set is the record's kind.

#include "petrel/editor/text_position.h"

#include <string>
#include <vector>

namespace petrel {

enum class UndoKind : unsigned char {
    None = 0,
    CharDeleted = 1,
    BlockDeleted = 2,
    CharTyped = 3,
    TextInserted = 4,
    LinesIndented = 5,
    LinesOutdented = 6,
};

struct UndoRecord {
    // The typed character replaced the one under the caret (CharTyped).
    bool overwrite = false;
    UndoKind kind = UndoKind::None;
    char typedChar = 0;    // CharTyped
    char deletedChar = 0;  // CharDeleted; the overwritten one of CharTyped
    char indentChar = 0;   // blank or tab (LinesIndented, LinesOutdented)
    int firstLine = 0;     // LinesIndented, LinesOutdented
    int endLine = 0;       // the line after the last one
    // Blanks put before each line (LinesIndented), and blanks taken from the
    // front of each line from firstLine on (LinesOutdented), so that undoing
    // restores every line exactly.
    int indentWidth = 0;
    std::vector<int> outdented;
    std::string insertedText;  // TextInserted
    // The deleted block (BlockDeleted), kept when a later kind replaces it.
    std::string deletedText;
    TextPosition typedAt;    // CharTyped, TextInserted
    TextPosition deletedAt;  // CharDeleted, BlockDeleted
    TextPosition caretBefore;
    TextPosition scrollBefore;  // first visible column, top line
    TextPosition caretAfter;
    TextPosition scrollAfter;
};

}  // namespace petrel
