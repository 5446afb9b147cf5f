#include "toolchain/common/output_msg_queue.h"

#include <cstring>

namespace toolchain {

int OutputMsgQueue::setNotify(platform::WindowHandle window, unsigned message)
{
    std::lock_guard lock(mutex_);
    window_ = window;
    message_ = message;
    return 0;
}

void OutputMsgQueue::queue(std::string text)
{
    platform::WindowHandle window = platform::NoWindow;
    unsigned message = 0;
    {
        std::lock_guard lock(mutex_);
        if (window_ == platform::NoWindow || message_ == 0)
            return;
        lines_.push_back(std::move(text));
        if (posted_)
            return;
        posted_ = true;
        window = window_;
        message = message_;
    }
    // Posted outside the lock: a router may hand the message on at once.
    platform::postMessage(window, message, 0, 0);
}

int OutputMsgQueue::get(char *buffer, unsigned size, int &more)
{
    std::lock_guard lock(mutex_);
    return getLocked(buffer, size, more);
}

bool OutputMsgQueue::empty() const
{
    std::lock_guard lock(mutex_);
    return lines_.empty();
}

int OutputMsgQueue::getLocked(char *buffer, unsigned size, int &more)
{
    if (lines_.empty()) {
        posted_ = false;
        if (policy_ == OutputMsgPolicy::Assembler)
            more = 0;
        return 0;
    }
    // The cut keeps room for the terminator (and, for the linker, one more
    // character, as its callers expect); a buffer without room for one
    // character of text makes no progress, so nothing is written to it.
    const unsigned reserve = policy_ == OutputMsgPolicy::Assembler ? 1 : 2;
    if (buffer == nullptr || size < reserve + 1) {
        more = 0;
        return 0;
    }
    std::string &line = lines_.front();
    const std::size_t room = size - reserve;
    if (line.size() <= room) {
        std::memcpy(buffer, line.c_str(), line.size() + 1);
        lines_.pop_front();
        more = 0;
        return 1;
    }
    std::memcpy(buffer, line.data(), room);
    buffer[room] = '\0';
    line.erase(0, room);
    more = 1;
    return 1;
}

void OutputMsgQueue::drain()
{
    std::lock_guard lock(mutex_);
    char scratch[1000];
    int more = 0;
    while (getLocked(scratch, sizeof scratch, more) != 0) {}
}

}  // namespace toolchain
