#pragma once
// The marks the IDE sets on source lines: the build error line, the Find
// in Files hit and the execution point exist once for the whole program
// (a new one clears the old, also in another file); breakpoint marks are
// not remembered. Every mark stays on its text line as lines are inserted
// or deleted above it, so it is cleared where it is, not where it was set.
// Lines count from 1; each function gives 1 when it did its work, else 0.

#include <QString>

namespace plover51 {

class ZSourceView;

// Where a remembered mark is now: the document's path and the line, or an
// empty path and -1.
struct LineMark {
    QString path;
    int line = -1;
};
LineMark BuildErrorMark();
LineMark FindMark();
LineMark ExecutionMark();

int ShowBuildErrorLine(ZSourceView *view, int line);
int ClearBuildErrorLine();
int ShowFindLine(ZSourceView *view, int line);
int ClearFindLine();
// Opens the file (or activates it) first.
int ShowExecutionLine(const QString &path, int line);
// The execution mark goes from every open source, wherever it stands.
int ClearExecutionLine();
// Opens the file first; the caret stays.
int ShowBreakpointLine(const QString &path, int line);
// Only in a file already open; nothing is opened.
int ClearBreakpointLine(const QString &path, int line);

// Breakpoint marks by id, for the breakpoint list: the mark's id (a line
// marked already keeps its mark), or 0 when the line does not exist.
int MarkBreakpointLine(const QString &path, int line);
// Only in a file already open: the line the mark is on now, or -1.
int BreakpointMarkLine(const QString &path, int id);
int ClearBreakpointMark(const QString &path, int id);

}  // namespace plover51
