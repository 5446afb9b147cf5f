#pragma once
// Window handles and private window messages without a window system.
//
// Libraries post and send notifications to a window handle; a process-wide
// router delivers them. The programs install a Qt router, tests a recording
// one. Where a message once carried a pointer, it carries an owned payload.

#include "platform/export.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

using WindowHandle = std::uintptr_t;  // 0 = no window
constexpr WindowHandle NoWindow = 0;

// Owned data travelling with a message (a text, an object).
struct MessagePayload {
    virtual ~MessagePayload() = default;
};

struct Message {
    WindowHandle window = NoWindow;
    unsigned id = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    std::shared_ptr<MessagePayload> payload;
};

class PLATFORM_API MessageRouter {
public:
    virtual ~MessageRouter();
    // Queues the message for the window's thread; false when it cannot be
    // delivered (no such window). May be called from any thread.
    virtual bool post(Message message) = 0;
    // Delivers the message now and returns the handler's result.
    virtual std::intptr_t send(Message message) = 0;
    // Lets queued messages of the calling thread be handled while it waits.
    virtual void pump() {}
    // Withdraws posted messages with this id for the window that have not
    // been handled yet (a report the sender knows to be stale).
    virtual void discardPosted(WindowHandle window, unsigned id) = 0;
};

// Installs the process-wide router (null removes it) and returns the old one.
PLATFORM_API MessageRouter *installRouter(MessageRouter *router);
PLATFORM_API MessageRouter *currentRouter();

// Without a router, or to window 0, nothing is delivered: post gives false,
// send gives 0.
PLATFORM_API bool postMessage(WindowHandle window, unsigned id, std::uintptr_t wParam = 0, std::intptr_t lParam = 0,
                              std::shared_ptr<MessagePayload> payload = nullptr);
PLATFORM_API std::intptr_t sendMessage(WindowHandle window, unsigned id, std::uintptr_t wParam = 0,
                                       std::intptr_t lParam = 0, std::shared_ptr<MessagePayload> payload = nullptr);
PLATFORM_API void pumpMessages();
PLATFORM_API void discardPostedMessages(WindowHandle window, unsigned id);

// A text carried by a message.
struct TextPayload : MessagePayload {
    explicit TextPayload(std::string t) : text(std::move(t)) {}
    std::string text;
};

}  // namespace platform
