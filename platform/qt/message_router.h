#pragma once
// The programs' router for platform/messages.h: windows (QObjects of the UI
// thread) register and get a handle; messages to a handle reach the
// window's handler on the UI thread.
//
//     platform::QtMessageRouter router;   // after the QApplication, before any library thread
//     WindowHandle frame = router.registerWindow(this, [this](const Message &m) { return onMessage(m); });
//
// Posted messages and sends from other threads wait in the router's own
// queue (so that discardPosted can withdraw them) and are handled in order
// from one queued event per batch; a send from the UI thread calls the
// handler at once. A window is unregistered when it is destroyed; what was
// queued for it is dropped and its payloads freed, and a sender waiting on
// it gets 0.

#include "platform/messages.h"
#include "platform/qt/export.h"

#include <functional>
#include <memory>

class QObject;

namespace platform {

class PLATFORM_QT_API QtMessageRouter : public MessageRouter {
public:
    using Handler = std::function<std::intptr_t(const Message &)>;

    // The message that sets a window's text (lParam unused, the text as a
    // TextPayload). The router sets the "text" property of the window (a
    // label, an edit, a button) or else a widget's title; wParam 1 adds the
    // exclamation beep. The window's handler then sees the message too.
    static constexpr unsigned SetTextMessage = 0x000C;

    // Installs itself on the calling thread, which becomes the UI thread.
    QtMessageRouter();
    // Puts the previous router back; senders still waiting get 0.
    ~QtMessageRouter() override;
    QtMessageRouter(const QtMessageRouter &) = delete;
    QtMessageRouter &operator=(const QtMessageRouter &) = delete;

    // On the UI thread, for an object of the UI thread: its new handle, or
    // NoWindow when it cannot be registered. The handler may be empty.
    WindowHandle registerWindow(QObject *window, Handler handler);
    void unregisterWindow(WindowHandle window);
    QObject *window(WindowHandle window) const;

    bool post(Message message) override;
    std::intptr_t send(Message message) override;
    // On the UI thread: handles the queued messages and the pending events
    // of the thread. Elsewhere it does nothing.
    bool pump() override;
    void discardPosted(WindowHandle window, unsigned id) override;

    // The most messages that waited at once since the router was made or
    // the count was last reset: what a flood of posts left behind.
    std::size_t queuePeak() const;
    void resetQueuePeak();

private:
    struct State;
    std::unique_ptr<State> state_;
    MessageRouter *previous_;
};

}  // namespace platform
