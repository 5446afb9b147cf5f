#pragma once
// The fixed receive buffers: nothing on the receive path allocates.

#include <array>
#include <cstddef>
#include <cstdint>

namespace lunet {

constexpr std::size_t kBufferSize = 16384;

// Every received byte, in arrival order. One slot stays free to tell a full
// ring from an empty one, so it holds at most 16383 bytes.
class RawRing {
public:
    // Appends what fits; the bytes that find the ring full are dropped.
    std::size_t put(const std::uint8_t *bytes, std::size_t n);
    // Takes up to n bytes from the read position on.
    std::size_t take(std::uint8_t *out, std::size_t n);
    bool empty() const { return read_ == write_; }
    std::size_t level() const { return (write_ + kBufferSize - read_) % kBufferSize; }
    // Both positions back to 0.
    void clear() { read_ = write_ = 0; }
    // Drops what is unread, keeping the positions.
    void discard() { write_ = read_; }

private:
    std::array<std::uint8_t, kBufferSize> data_{};
    std::size_t read_ = 0;
    std::size_t write_ = 0;
};

// A byte array with a count, filled up to a limit of at most kBufferSize.
class ByteBuffer {
public:
    // Appends as much as fits below the limit; the number appended.
    std::size_t append(const char *bytes, std::size_t n, std::size_t limit = kBufferSize);
    bool append(char c, std::size_t limit = kBufferSize) { return append(&c, 1, limit) == 1; }
    // Copies up to n bytes from the front and moves the rest forward.
    std::size_t take(char *out, std::size_t n);
    const char *data() const { return data_.data(); }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    void clear() { count_ = 0; }

private:
    std::array<char, kBufferSize> data_{};
    std::size_t count_ = 0;
};

}  // namespace lunet
