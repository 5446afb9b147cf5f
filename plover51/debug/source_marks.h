#pragma once
// The line marks the debugger puts into the source views: what the source
// editor provides, seen from the breakpoint operations. A mark has an id and
// stays on its text line as lines are inserted or deleted above it.

#include <string>

namespace plover51 {

class SourceMarks {
public:
    virtual ~SourceMarks() = default;
    // True when a document of the file is open.
    virtual bool IsSourceOpen(const std::string &path) = 0;
    // Opens the file's document and marks the line (a line marked already
    // keeps its mark): the mark's id, or 0 when the line does not exist.
    virtual int ShowBreakpointLine(const std::string &path, int line) = 0;
    // Only in an open document: the mark with the id, or without one the
    // line's mark, goes; false when there was none.
    virtual bool ClearBreakpointLine(const std::string &path, int line, int markId) = 0;
    // The line the mark is on now; -1 when it is gone (its document closed).
    virtual int MarkedLine(const std::string &path, int markId) = 0;
    virtual void ClearExecutionLine() = 0;
};

}  // namespace plover51
