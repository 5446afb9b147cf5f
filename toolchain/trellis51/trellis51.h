#pragma once
// Trellis51: the linker and locator. It places the relocatable segments of
// object modules and libraries in the five memory spaces of the 8051,
// resolves public and external symbols, applies the fixups and writes an
// Intel-hex image, an error file and, on request, an address-to-line map.
//
// Settings persist between links until set again. One link at a time, on
// the caller's thread.
//
// Threads: the settings and the links come from one thread at a time (the
// build's), and not while an assembly runs (both use the hex writer's
// lists). Melk51SetNotifyOutputMsg and Melk51GetOutputMsg may come from any
// thread, also while a link goes on: the window's thread drains the queue
// during a build. No exception leaves a call; a link that meets one counts
// it as an error.

#include "platform/messages.h"
#include "toolchain/common/error_list.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifdef TRELLIS51_BUILDING
#define TRELLIS51_API __attribute__((visibility("default")))
#else
#define TRELLIS51_API
#endif

// Registers the window and message told when progress lines are queued; a
// null window turns queueing off. Returns 0.
TRELLIS51_API int Melk51SetNotifyOutputMsg(platform::WindowHandle window, unsigned int message);

// Start addresses of CODE, XDATA, DATA, IDATA and BIT, in that order: 1 when
// taken; fewer than five entries change nothing and give 0.
TRELLIS51_API int Melk51SetStartAddresses(const std::vector<std::uint32_t> &addresses);

// Nonzero: the link writes the address-to-line map file beside the hex file.
TRELLIS51_API void Melk51GenerateDebugInfo(int generate);

// How much progress text a link queues (0 to 4); back to 1 after a link
// that reached its outputs.
TRELLIS51_API void Melk51OutputMsgLevel(int level);

// Links the object and library files, in order, into the hex file; the
// error file <hex base>.err is written when there are errors. Returns the
// number of errors (0 for success).
TRELLIS51_API int Melk51Link(std::string hexFile, const std::vector<std::string> &inputs);

// Takes the oldest queued line (or its next piece) into the buffer: 1 when
// something was copied, 0 when the queue is empty. A line longer than
// size - 2 characters is cut there and more is set to 1.
TRELLIS51_API int Melk51GetOutputMsg(char *buffer, unsigned int size, int &more);

// Reads back the text of a link's error file: the count of its first line
// and each error (at line 0 of the hex file's base name). Nothing when the
// text is not such an error file. The map file is read by
// toolchain/common/line_map.h. Pure; any thread.
TRELLIS51_API std::optional<toolchain::ErrorList> Melk51ParseErrorFile(std::string_view text);
