#pragma once
// The marks the IDE sets on source lines: the build error line, the Find
// in Files hit and the execution point exist once for the whole program
// (a new one clears the old, also in another file); breakpoint marks are
// not remembered. Lines count from 1; each function gives 1 when it did
// its work, else 0.

#include <QString>

namespace plover51 {

class ZSourceView;

// Where a remembered mark is: the document's path and the line, or an
// empty path and -1.
struct LineMark {
    QString path;
    int line = -1;
};
const LineMark &BuildErrorMark();
const LineMark &FindMark();
const LineMark &ExecutionMark();

int ShowBuildErrorLine(ZSourceView *view, int line);
int ClearBuildErrorLine();
int ShowFindLine(ZSourceView *view, int line);
int ClearFindLine();
// Opens the file (or activates it) first.
int ShowExecutionLine(const QString &path, int line);
int ClearExecutionLine();
// Opens the file first; the caret stays.
int ShowBreakpointLine(const QString &path, int line);
// Only in a file already open; nothing is opened.
int ClearBreakpointLine(const QString &path, int line);

}  // namespace plover51
