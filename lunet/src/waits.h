#pragma once
// Waits on the caller's thread. Each keeps the caller's windows alive by
// pumping its messages while it waits, and takes bytes straight from
// RawRing while SyncWait tells the reader thread to leave them there.
// Results: 0 when what was awaited came, 1 on time-out.

#include "link.h"

#include <cstdint>
#include <optional>

namespace lunet {

int waitForChar(char ch, WindowHandle hwnd, unsigned ms);
int readOneChar(std::uint8_t &out, WindowHandle hwnd, unsigned ms);
// Finds the characters in order, skipping any bytes between them, each
// with its own time-out; then moves what is left in RawRing to
// PendingBuffer.
int waitForString(const char *text, WindowHandle hwnd, unsigned ms);
// Moves what is left in RawRing to PendingBuffer; the number moved.
std::size_t drainRawToPending();
// Pumps messages until more than ms milliseconds have passed.
void sleepPumping(unsigned ms);
// The pause that lets the monitor settle between the steps of an exchange.
inline constexpr unsigned kSettleMs = 50;

// Waits for the first queued hex message (of the type, when given) with
// HexNotifySwitch off. 1 with it in buf; 0 when none came in time; when it
// does not fit in size bytes, minus the size it needs, and it stays queued.
int waitForHexMsg(std::optional<int> type, char *buf, unsigned size, bool remove, unsigned timeout);

}  // namespace lunet
