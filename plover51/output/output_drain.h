#pragma once
// Emptying the toolchain's output queues into text for the Build pane.

#include <functional>
#include <string>

namespace plover51 {

// A queue's getter, as the assembler, the linker and the librarian export
// it: 1 when a piece was copied into the buffer, 0 when the queue is empty;
// more set means the rest of the same line follows.
using OutputQueueGetter = std::function<int(char *buffer, unsigned size, int &more)>;

// The size of the buffer each piece is fetched into.
inline constexpr unsigned OutputPieceSize = 4096;

// Every line the queue holds, each ended with "\n"; the pieces of one line
// are joined. Empty when the queue was empty.
std::string DrainOutputQueue(const OutputQueueGetter &get);

}  // namespace plover51
