/*
 * Records posted and sent messages for later inspection while installed as the router. post() only
 * stores; pump() later feeds the stored messages to the handler in order, whereas send() calls it
 * at once on the caller's thread. One mutex guards the lists, the handler and pumped_, and is
 * released before the handler runs.
 */
#include "platform/recording_router.h"

#include <algorithm>

namespace platform {

RecordingRouter::RecordingRouter() : previous_(installRouter(this)) {}

// Each router puts back the one it replaced, so nested ones must go in reverse order.
RecordingRouter::~RecordingRouter() { installRouter(previous_); }

bool RecordingRouter::post(Message message)
{
    {
        std::lock_guard lock(mutex_);
        posted_.push_back(std::move(message));
    }
    changed_.notify_all();
    return true;
}

std::intptr_t RecordingRouter::send(Message message)
{
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        sent_.push_back(message);
        handler = handler_;
    }
    changed_.notify_all();
    return handler ? handler(message) : 0;
}

bool RecordingRouter::pump()
{
    // Hand posted messages not yet seen to the handler, outside the lock so
    // that the handler may post again.
    for (bool handled = false;; handled = true) {
        Message next;
        Handler handler;
        {
            std::lock_guard lock(mutex_);
            if (!handler_ || pumped_ >= posted_.size())
                return handled;
            // Handled messages stay in the record; pumped_ only counts them. It advances before
            // the call, so a nested pump() goes on with the next message.
            next = posted_[pumped_++];
            handler = handler_;
        }
        handler(next);
    }
}

void RecordingRouter::discardPosted(WindowHandle window, unsigned id)
{
    std::lock_guard lock(mutex_);
    // Starts after the handled ones: with five posted and two pumped, only the last three can be
    // withdrawn, and pumped_ stays right.
    posted_.erase(std::remove_if(posted_.begin() + static_cast<std::ptrdiff_t>(pumped_), posted_.end(),
                                 [&](const Message &m) { return m.window == window && m.id == id; }),
                  posted_.end());
}

void RecordingRouter::setHandler(Handler handler)
{
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

std::vector<Message> RecordingRouter::posted() const
{
    std::lock_guard lock(mutex_);
    return posted_;
}

std::vector<Message> RecordingRouter::sent() const
{
    std::lock_guard lock(mutex_);
    return sent_;
}

std::vector<Message> RecordingRouter::posted(unsigned id) const
{
    std::lock_guard lock(mutex_);
    std::vector<Message> result;
    std::copy_if(posted_.begin(), posted_.end(), std::back_inserter(result),
                 [id](const Message &m) { return m.id == id; });
    return result;
}

void RecordingRouter::clear()
{
    std::lock_guard lock(mutex_);
    posted_.clear();
    sent_.clear();
    // Left at 3, it would make pump() skip the next three posts.
    pumped_ = 0;
}

bool RecordingRouter::waitForPosted(unsigned id, std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    // Messages already pumped count too, and enough of them end the wait at once; false means the
    // time ran out first.
    return changed_.wait_for(lock, timeout, [&] {
        return static_cast<std::size_t>(std::count_if(posted_.begin(), posted_.end(),
                                                      [id](const Message &m) { return m.id == id; })) >= count;
    });
}

}  // namespace platform
