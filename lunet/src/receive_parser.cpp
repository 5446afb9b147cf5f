/*
 * Walks the bytes once, switching between plain text and a frame being collected. A '<' opens a
 * frame, a '>' ends it and has its length checked, and a byte that is neither '>' nor a frame
 * digit breaks it. The state outlives the call, so a frame may be split at any point between two
 * blocks.
 */
#include "receive_parser.h"

#include "isa51/hex_record.h"

#include <string>

namespace lunet {

namespace {
constexpr std::size_t kKeep = kBufferSize - 1;

// Upper case only: a lower-case a to f inside a frame breaks it.
bool isFrameDigit(std::uint8_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// N from the four characters after "<"; -1 when there are not four digits.
long dataCount(const ByteBuffer &frame)
{
    if (frame.size() < 5)
        return -1;
    long n = 0;
    for (std::size_t i = 1; i <= 4; ++i) {
        const char c = frame.data()[i];
        if (!isFrameDigit(static_cast<std::uint8_t>(c)))
            return -1;
        n = n * 16 + isa51::hexDigitValue(c);
    }
    return n;
}
}  // namespace

void ReceiveParser::reset()
{
    inside_ = false;
    frame_.clear();
}

void ReceiveParser::endFrame(HexMsgQueue &queue, bool hexWindow, ParseOutcome &outcome)
{
    long n = dataCount(frame_);
    // With N = 1 the frame must have 2 * 1 + 10 = 12 characters, brackets included. One of another
    // length is dropped and does not become text.
    if (n >= 0 && frame_.size() == static_cast<std::size_t>(2 * n + 10)) {
        if (hexWindow)
            queue.add(std::string(frame_.data(), frame_.size()));
        outcome.frameArrived = true;
    }
    reset();
}

ParseOutcome ReceiveParser::parse(const std::uint8_t *bytes, std::size_t n, ByteBuffer &text, HexMsgQueue &queue,
                                  bool charWindow, bool hexWindow)
{
    ParseOutcome outcome;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t c = bytes[i];
        if (!inside_) {
            if (c == '<') {
                frame_.clear();
                frame_.append('<', kKeep);
                inside_ = true;
            } else if (charWindow && text.append(static_cast<char>(c), kKeep)) {
                outcome.textArrived = true;
            }
        } else if (c == '>') {
            frame_.append('>', kKeep);
            endFrame(queue, hexWindow, outcome);
        } else if (isFrameDigit(c)) {
            frame_.append(static_cast<char>(c), kKeep);
        } else {
            if (charWindow)
                text.append(frame_.data(), frame_.size(), kKeep);
            reset();
            // Set even without a char window; parseReceived() checks the window before it posts.
            outcome.textArrived = true;
        }
    }
    return outcome;
}

}  // namespace lunet
