/*
 * Keeps framed messages as text in arrival order, up to kHexMsgQueueSize of them. The type is not
 * stored: each query by type reads it again from the text through hexMsgType(). Nothing here
 * locks, so threads sharing a queue need a lock around it.
 */
#include "hex_msg_queue.h"

#include "isa51/hex_record.h"

#include <algorithm>
#include <new>

namespace lunet {

int hexMsgType(const std::string &text)
{
    // Offsets 5 and 6 are read below, so seven characters are the least: "<00011F" gives 1 * 16 +
    // 15 = 31.
    if (text.size() < 7)
        return -1;
    int high = isa51::hexDigitValue(text[5]);
    int low = isa51::hexDigitValue(text[6]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

bool HexMsgQueue::add(const std::string &text)
{
    try {
        // Copied before the erase, so a failed copy costs no queued message and text may even
        // refer to an element of this queue.
        std::string copy = text;
        if (messages_.size() >= kHexMsgQueueSize)
            messages_.erase(messages_.begin());
        messages_.push_back(std::move(copy));
        return true;
    } catch (const std::bad_alloc &) {
        return false;
    }
}

std::size_t HexMsgQueue::countOfType(int type) const
{
    return static_cast<std::size_t>(std::count_if(messages_.begin(), messages_.end(),
                                                  [type](const std::string &m) { return hexMsgType(m) == type; }));
}

std::optional<std::size_t> HexMsgQueue::first() const
{
    if (messages_.empty())
        return std::nullopt;
    return 0;
}

std::optional<std::size_t> HexMsgQueue::firstOfType(int type) const
{
    for (std::size_t i = 0; i < messages_.size(); ++i)
        if (hexMsgType(messages_[i]) == type)
            return i;
    return std::nullopt;
}

void HexMsgQueue::removeAt(std::size_t i)
{
    if (i < messages_.size())
        messages_.erase(messages_.begin() + static_cast<std::ptrdiff_t>(i));
}

int HexMsgQueue::typeAt(std::size_t i) const { return i < messages_.size() ? hexMsgType(messages_[i]) : -1; }

}  // namespace lunet
