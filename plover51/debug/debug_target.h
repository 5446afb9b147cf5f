#pragma once
// What the debugger's plain parts need to know of the IDE around them: is
// the application closing, is the simulator the target, the debug state,
// and where a failure is shown in red on the status bar.

#include <functional>
#include <string>

namespace plover51 {

struct DebugTarget {
    std::function<bool()> closing;
    std::function<bool()> simulator;
    std::function<int()> debugState;
    std::function<void(const std::string &text)> showErrorText;

    bool isClosing() const { return closing && closing(); }
    bool isSimulator() const { return !simulator || simulator(); }
    int state() const { return debugState ? debugState() : 0; }
    void showError(const std::string &text) const
    {
        if (showErrorText)
            showErrorText(text);
    }
};

// The board's monitor calls serve while its program waits at the entry
// (debug state 1); the breakpoint calls in every other state.
inline constexpr int MonitorDebugState = 1;

}  // namespace plover51
