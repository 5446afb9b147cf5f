#pragma once
// paskOmf51: the librarian. It gathers the modules of object files (and of
// other libraries) into one library file that the linker reads: a library
// header record followed by the modules' records.
//
// Threads: one Pask51MakeLibrary at a time. Pask51SetNotifyOutputMsg and
// Pask51GetMsg may come from any thread, also while a library is made: the
// window's thread drains the queue during a build. No exception leaves a
// call; a library that meets one is not written.

#include "platform/messages.h"

#include <string>
#include <vector>

#ifdef PASKOMF51_BUILDING
#define PASKOMF51_API __attribute__((visibility("default")))
#else
#define PASKOMF51_API
#endif

// Registers the window and message told when lines are queued; a null
// window turns queueing off. Returns 0.
PASKOMF51_API int Pask51SetNotifyOutputMsg(platform::WindowHandle window, unsigned int message);

// Writes the library at target from the object files in order (an empty
// entry ends the list, a repeated one is skipped). Nonzero on success; on
// failure an older library at target is left as it was.
PASKOMF51_API int Pask51MakeLibrary(std::string target, const std::vector<std::string> &objects);

// Takes the oldest queued line (or its next piece) into the buffer: 1 when
// something was copied, 0 when the queue is empty. A line longer than
// size - 1 characters is cut there and more is set to 1; after a whole line
// more is 0.
PASKOMF51_API int Pask51GetMsg(char *buffer, unsigned int size, int &more);
