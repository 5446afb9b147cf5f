#pragma once
// Splits received bytes into terminal text and framed hex messages.
//
// A frame is "<", four hex digits N, two of type, 2N of data, two more and
// ">": 2N+10 characters of which only 0-9 and A-F stand inside the brackets.
// A frame may arrive over several calls; a byte that breaks one turns what
// was collected into text and is itself dropped.

#include "buffers.h"
#include "hex_msg_queue.h"

#include <cstddef>
#include <cstdint>

namespace lunet {

struct ParseOutcome {
    bool textArrived = false;
    bool frameArrived = false;
};

class ReceiveParser {
public:
    // Text goes to `text` only with a char window registered, frames to
    // `queue` only with a hex window registered; at most 16383 bytes of text
    // and of frame are kept.
    ParseOutcome parse(const std::uint8_t *bytes, std::size_t n, ByteBuffer &text, HexMsgQueue &queue, bool charWindow,
                       bool hexWindow);
    void reset();
    bool insideFrame() const { return inside_; }

private:
    void endFrame(HexMsgQueue &queue, bool hexWindow, ParseOutcome &outcome);

    bool inside_ = false;
    ByteBuffer frame_;
};

}  // namespace lunet
