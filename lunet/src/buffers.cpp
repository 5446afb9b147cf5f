/*
 * Moves bytes in and out of the receive buffers. Requests are cut to what fits or is held, and the
 * number moved is returned. Nothing here locks, so callers must hold the mutex that guards the
 * buffer.
 */
#include "buffers.h"

#include <algorithm>
#include <cstring>

namespace lunet {

std::size_t RawRing::put(const std::uint8_t *bytes, std::size_t n)
{
    std::size_t stored = 0;
    for (; stored < n; ++stored) {
        std::size_t next = (write_ + 1) % kBufferSize;
        // Advancing onto read_ would make a full ring look empty.
        if (next == read_)
            break;
        data_[write_] = bytes[stored];
        write_ = next;
    }
    return stored;
}

std::size_t RawRing::take(std::uint8_t *out, std::size_t n)
{
    std::size_t taken = 0;
    while (taken < n && read_ != write_) {
        out[taken++] = data_[read_];
        read_ = (read_ + 1) % kBufferSize;
    }
    return taken;
}

std::size_t ByteBuffer::append(const char *bytes, std::size_t n, std::size_t limit)
{
    limit = std::min(limit, kBufferSize);
    // A smaller limit than in an earlier call can lie below count_; the test keeps the unsigned
    // subtraction from wrapping.
    std::size_t room = count_ < limit ? limit - count_ : 0;
    std::size_t k = std::min(n, room);
    std::memcpy(data_.data() + count_, bytes, k);
    count_ += k;
    return k;
}

std::size_t ByteBuffer::take(char *out, std::size_t n)
{
    std::size_t k = std::min(n, count_);
    std::memcpy(out, data_.data(), k);
    std::memmove(data_.data(), data_.data() + k, count_ - k);
    count_ -= k;
    return k;
}

}  // namespace lunet
