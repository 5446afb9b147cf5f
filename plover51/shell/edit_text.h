#pragma once
// Text output into the IDE's read-only edit panes (the Build and Find in
// Files panes, the TTY terminal).

#include <QString>

#include <optional>
#include <string_view>

class QsciScintilla;

namespace plover51 {

// Inserts text at the caret (first moved to the end with toEnd), with the
// pane's read-only state lifted for the call: a carriage return or a line
// feed each start a new line, a backspace (0x08) deletes before the caret.
// So "a\r\nb" gives three lines, the middle one empty. Returns 0.
int AppendEditText(QsciScintilla &control, std::string_view text, bool repaint, bool toEnd);
// AppendEditText with repaint and toEnd.
int AppendOutputText(QsciScintilla &control, std::string_view text);
void ClearEditText(QsciScintilla &control);
// Moves the caret to the point (viewport coordinates), selects that line
// and gives its text; nothing when the line is empty.
std::optional<QString> GetLineTextAt(QsciScintilla &control, int x, int y);

}  // namespace plover51
