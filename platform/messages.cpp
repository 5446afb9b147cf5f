/*
 * Holds the process-wide router in one atomic pointer and hands messages on to it. Each function
 * loads the pointer once and works with that copy, so the null check and the call that follows see
 * the same router. The pointer does not own the router: whoever installs it keeps it alive while
 * calls may still be using it.
 */
#include "platform/messages.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<MessageRouter *> g_router{nullptr};
}

MessageRouter::~MessageRouter() = default;

// One atomic step, so the caller gets exactly the router it replaced.
MessageRouter *installRouter(MessageRouter *router) { return g_router.exchange(router); }

MessageRouter *currentRouter() { return g_router.load(); }

bool postMessage(WindowHandle window, unsigned id, std::uintptr_t wParam, std::intptr_t lParam,
                 std::shared_ptr<MessagePayload> payload)
{
    MessageRouter *router = currentRouter();
    if (router == nullptr || window == NoWindow)
        return false;
    return router->post(Message{window, id, wParam, lParam, std::move(payload)});
}

std::intptr_t sendMessage(WindowHandle window, unsigned id, std::uintptr_t wParam, std::intptr_t lParam,
                          std::shared_ptr<MessagePayload> payload)
{
    MessageRouter *router = currentRouter();
    if (router == nullptr || window == NoWindow)
        return 0;
    return router->send(Message{window, id, wParam, lParam, std::move(payload)});
}

bool pumpMessages()
{
    MessageRouter *router = currentRouter();
    return router != nullptr && router->pump();
}

void discardPostedMessages(WindowHandle window, unsigned id)
{
    if (MessageRouter *router = currentRouter())
        router->discardPosted(window, id);
}

}  // namespace platform
