#pragma once
// The debug state word of the main frame and the fields a session keeps.
// Plain data: the frame holds them, the debug session changes them.

#include <string>

namespace plover51 {

// The debug state word: what a session is doing.
enum DebugStateValue : int {
    NoSession = 0,
    ReadyAtEntry = 1,
    Paused = 2,
    Running = 4,
    BreakRequested = 8,
    Busy = 32,
};

// Where the debugger keeps its session.
struct DebugSession {
    int entryAddress = 0;
    unsigned stopPc = 0;  // the whole report; the low 16 bits are the address
    int stopLine = 0;
    std::string stopFile;  // empty when the stop address has no line
    std::string mapPath;   // the .map of the debugged program
    bool skipExternalCode = false;
    bool skipping = false;
    // The user was told, this session, that the program has no line
    // information.
    bool toldNoLineInformation = false;
};

}  // namespace plover51
