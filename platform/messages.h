#pragma once
// Window handles and private window messages without a window system.
//
// Libraries post and send notifications to a window handle; a process-wide
// router delivers them. The programs install a Qt router, tests a recording
// one. Where a message once carried a pointer, it carries an owned payload.
//
// The contract every router keeps:
// - Handles are small integers that the router hands out (from 1, never
//   reused while the router lives), never pointers: the libraries keep them
//   in 32 bits.
// - post queues the message for the window's thread; it is safe from any
//   thread. send from the window's own thread calls the handler at once;
//   from another thread it blocks until the window's thread has handled it.
//   So the UI thread never waits (joins, locks) on a thread that may be
//   sending to it.
// - pump runs on the UI thread only (the serial link's waits call it).
// - discardPosted withdraws posted messages of one id for one window that
//   have not been handled yet.
// - A message to a window that is gone, or goes before it is handled, is
//   dropped and its payload freed; a sender waiting on it gets 0.
// - The router is installed before any library thread starts and removed
//   only after the serial link is closed and the simulator layer destroyed.
// - Message 0x000C with a TextPayload sets the receiving window's text.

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
    // Lets queued messages of the calling thread be handled while it waits;
    // true when something was handled.
    virtual bool pump() { return false; }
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
PLATFORM_API bool pumpMessages();
PLATFORM_API void discardPostedMessages(WindowHandle window, unsigned id);

// A text carried by a message.
struct TextPayload : MessagePayload {
    explicit TextPayload(std::string t) : text(std::move(t)) {}
    std::string text;
};

// The message's payload as the type its number promises, or null when it
// carries none or another one.
template <class T> const T *payloadAs(const Message &message) { return dynamic_cast<const T *>(message.payload.get()); }

}  // namespace platform
