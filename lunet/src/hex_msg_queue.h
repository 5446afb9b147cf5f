#pragma once
// Framed hex messages from the monitor, "<NNNNTT" data "CC>", kept as text.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace lunet {

constexpr std::size_t kHexMsgQueueSize = 256;

// The message type: the two characters at offset 5 read as hex; -1 when the
// text is too short or they are not both hex digits.
int hexMsgType(const std::string &text);

class HexMsgQueue {
public:
    // While the queue is full the oldest message makes room. False when
    // there is no memory for the copy.
    bool add(const std::string &text);
    void clear() { messages_.clear(); }
    std::size_t count() const { return messages_.size(); }
    std::size_t countOfType(int type) const;
    // Index of the first message, or of the first of the type; none when empty.
    std::optional<std::size_t> first() const;
    std::optional<std::size_t> firstOfType(int type) const;
    const std::string &at(std::size_t i) const { return messages_[i]; }
    // An index out of range does nothing.
    void removeAt(std::size_t i);
    int typeAt(std::size_t i) const;

private:
    std::vector<std::string> messages_;
};

}  // namespace lunet
