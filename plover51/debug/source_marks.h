#pragma once
// The line marks the debugger puts into the source views: what the source
// editor provides, seen from the breakpoint operations.

#include <string>

namespace plover51 {

class SourceMarks {
public:
    virtual ~SourceMarks() = default;
    // True when a document of the file is open.
    virtual bool IsSourceOpen(const std::string &path) = 0;
    // Opens the file's document and marks the line; false when the line
    // does not exist.
    virtual bool ShowBreakpointLine(const std::string &path, int line) = 0;
    // Only in an open document; false when the line does not exist.
    virtual bool ClearBreakpointLine(const std::string &path, int line) = 0;
    virtual void ClearExecutionLine() = 0;
};

}  // namespace plover51
