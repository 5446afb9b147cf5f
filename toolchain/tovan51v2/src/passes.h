#pragma once
// The passes of one assembly: pass 1 over the whole source and, when it
// counted errors (forward references among them), pass 2 with the symbol
// tables pass 1 filled.

#include "assembly.h"
#include "scanner.h"

#include <functional>
#include <string>

namespace tovan51v2 {

struct PassOutcome {
    int errorCount = 0;  // of the last pass; at least 1 after a fatal condition
    int passes = 0;
    bool fatal = false;  // the scanner stopped: nothing may be written
    std::string fatalMessage;
};

// Leaves the last pass's line list, the tables and the status text in the
// assembly for the writers; the caller empties them afterwards. queueLine
// receives the progress lines ("Pass 1 error count = 0").
PassOutcome RunPasses(Assembly &assembly, InputSource &source,
                      const std::function<void(const std::string &)> &queueLine);

}  // namespace tovan51v2
