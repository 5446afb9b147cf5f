#pragma once
// How the main frame treats the private messages sent to it: which it
// handles, which it passes on to the project manager bar (posted or sent,
// with the same parameters and payload), and which it hands to nobody.
// While the application closes the frame ignores messages 1313 to 1417;
// other windows are not affected.

#include "platform/messages.h"

#include <functional>
#include <span>
#include <unordered_map>

namespace plover51 {

enum class FrameRoute { Frame, ProjectManager, Nobody };
enum class Delivery { Post, Send, Either };

struct FrameMessage {
    unsigned id;
    const char *name;
    FrameRoute route;
    Delivery delivery;  // how it reaches the frame, or how the frame passes it on
};

std::span<const FrameMessage> frameMessages();
// The row of the message, or null for a number that is not the frame's.
const FrameMessage *findFrameMessage(unsigned id);

bool frameIgnoresWhileClosing(unsigned id);

class FrameDispatcher {
public:
    using Handler = std::function<std::intptr_t(const platform::Message &)>;

    // closing tells whether the application is closing.
    explicit FrameDispatcher(std::function<bool()> closing) : closing_(std::move(closing)) {}

    void setHandler(unsigned id, Handler handler) { handlers_[id] = std::move(handler); }
    void setProjectManager(platform::WindowHandle window) { projectManager_ = window; }

    // The frame's handling of one message; the result goes back to a sender.
    std::intptr_t dispatch(const platform::Message &message) const;

private:
    std::function<bool()> closing_;
    std::unordered_map<unsigned, Handler> handlers_;
    platform::WindowHandle projectManager_ = platform::NoWindow;
};

}  // namespace plover51
