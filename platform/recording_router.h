#pragma once
// A router for tests: it records every message, answers sends through an
// optional handler, and lets a test wait for a message from another thread.

#include "platform/messages.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

class PLATFORM_API RecordingRouter : public MessageRouter {
public:
    using Handler = std::function<std::intptr_t(const Message &)>;

    // Installs itself for its lifetime; the previous router comes back after.
    RecordingRouter();
    ~RecordingRouter() override;
    RecordingRouter(const RecordingRouter &) = delete;
    RecordingRouter &operator=(const RecordingRouter &) = delete;

    bool post(Message message) override;
    std::intptr_t send(Message message) override;
    bool pump() override;
    // Removes the matching messages not yet pumped from the posted list.
    void discardPosted(WindowHandle window, unsigned id) override;

    // Called for sent messages (result returned to the sender) and, when
    // pumped, for posted ones.
    void setHandler(Handler handler);

    std::vector<Message> posted() const;
    std::vector<Message> sent() const;
    // Posted messages with this id, oldest first.
    std::vector<Message> posted(unsigned id) const;
    void clear();

    // Waits until at least count messages with this id have been posted.
    bool waitForPosted(unsigned id, std::size_t count, std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Message> posted_;
    std::vector<Message> sent_;
    std::size_t pumped_ = 0;
    Handler handler_;
    MessageRouter *previous_;
};

}  // namespace platform
