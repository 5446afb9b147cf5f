#pragma once
// The channel through which the assembler and the linker hand progress lines
// to a caller's window while they run. Lines are queued only while a window
// and a message are registered; the window is told once, and again only
// after a getter has found the queue empty. Every call may come from any
// thread: the run queues lines while the window's thread takes them.

#include "platform/messages.h"

#include <deque>
#include <mutex>
#include <string>

namespace toolchain {

// How a getter cuts a line that does not fit and reports the rest.
enum class OutputMsgPolicy {
    Assembler,  // cuts after size - 1 characters
    Linker,     // cuts after size - 2; an empty queue leaves the more flag alone
};

class OutputMsgQueue {
public:
    explicit OutputMsgQueue(OutputMsgPolicy policy) : policy_(policy) {}

    // Replaces the window and message; the lines and the posted flag stay.
    int setNotify(platform::WindowHandle window, unsigned message);

    // Appends the line while a window and message are registered, and posts
    // the message when it is not already pending.
    void queue(std::string text);

    // Copies the oldest line (or its first piece) into the buffer. 1 when
    // something was copied, 0 when the queue was empty or the buffer cannot
    // hold a piece (size below 2). more is 1 when the rest of the same line
    // follows, else 0.
    int get(char *buffer, unsigned size, int &more);

    // Discards every queued line through a 1000-character scratch buffer.
    void drain();

    bool empty() const;

private:
    int getLocked(char *buffer, unsigned size, int &more);

    mutable std::mutex mutex_;
    OutputMsgPolicy policy_;
    std::deque<std::string> lines_;
    platform::WindowHandle window_ = platform::NoWindow;
    unsigned message_ = 0;
    bool posted_ = false;
};

}  // namespace toolchain
