#pragma once
// The commands the source editor handles for the frame: saving and closing
// the active source, the edit commands, Find, Replace, Find Next, the
// bookmarks, Jump to Line, Read-Only and Keyword Help. Each acts on the
// active source view and is disabled without one.

namespace platform {
class CommandTable;
}

namespace plover51 {

class ZIDEFrameWnd;
class ZSourceView;

void AddEditorCommands(platform::CommandTable &table, ZIDEFrameWnd &frame);

// The bookmarks of a view: the caret's line toggled; the caret to the next
// (or previous) marked line, round the end; all removed.
void ToggleBookmark(ZSourceView &view);
bool NextBookmark(ZSourceView &view, bool forward);
void ClearAllBookmarks(ZSourceView &view);

}  // namespace plover51
