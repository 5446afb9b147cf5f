#pragma once
// The simulator session as the source views see it: whether it runs, where
// its breakpoints and program counter are in the sources, and the commands a
// view gives it. The program connects its session through this; without one
// a view draws no marks and its debugging commands stay disabled.
// Lines are counted from 0, as the views count them; paths are compared
// without regard to case.

#include <string>

namespace petrel {

class DebugSession {
public:
    virtual ~DebugSession();

    virtual bool started() const = 0;
    virtual bool running() const = 0;
    // The assembled program named at least one source file.
    virtual bool knowsSourceFiles() const = 0;
    virtual bool hasBreakpoint(const std::string &path, int line) const = 0;
    virtual bool hasBreakpoints() const = 0;
    // The source of the program counter; empty when it has none.
    virtual std::string pcSourcePath() const = 0;
    virtual int pcLine() const = 0;

    virtual void stop() = 0;
    virtual void toggleBreakpoint(const std::string &path, int line) = 0;
    virtual void clearBreakpoints() = 0;
    virtual void runToCursor(const std::string &path, int line) = 0;
};

// Paths of the sources are the same without regard to letter case.
bool samePath(const std::string &a, const std::string &b);

}  // namespace petrel
