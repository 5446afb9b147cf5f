#pragma once
// Vantor: the board monitor on the far end of the serial link (Lunet).
//
// Every call is synchronous and bounded by a time-out; a result of 0 means
// the board did not answer (or refused, or the link is closed). The protocol
// on the wire is described in PROTOCOL.md beside this header.
//
// Received text and the board's stop report reach the terminal window that
// VantorRegisterLunetNotify names: the link posts the characters message
// when text or a frame from the board arrives; the terminal then drains the
// text with VantorGetChars, which also posts the stop message (program
// counter in the low 16 bits of wParam) for every stop the board reported.
// Calls other than VantorGetChars need that registration: without a
// registered window the link keeps no frames, so no answer could be seen.
//
// One call talks to the board at a time. A call made while another thread's
// call talks waits for it at most its own time-out; a call made from a
// message handler run inside a wait of this library gives 0 at once.
// Every call may come from any thread. No exception leaves a call: one that
// meets one gives 0.

#include "platform/messages.h"

#ifdef VANTOR_BUILDING
#define VANTOR_API __attribute__((visibility("default")))
#else
#define VANTOR_API
#endif

#define VANTOR_PAGE_SIZE 256
// Internal RAM 00-FF in bytes 0-255, then the SFRs 80-FF in bytes 256-383.
#define VANTOR_CORE_IMAGE_SIZE 384

extern "C" {

// --- Binding and notifications ---------------------------------------------

// Binds the library to the TTY bar; 1.
VANTOR_API int VantorBegin(platform::WindowHandle bar);
// The library has no window of its own to show; notes the wish; 1.
VANTOR_API int VantorShow(int show);
// The terminal window, the message posted when received characters wait
// and the message posted when the board stopped; window 0 unregisters.
// 0 when the window does not fit the link's 32-bit handles, else 1.
VANTOR_API int VantorRegisterLunetNotify(platform::WindowHandle window, unsigned int charsMsg, unsigned int stopMsg);
// Copies up to size received characters to buf and returns how many; a
// terminator follows them when there is room. *more (when given) becomes 1
// while further characters wait.
VANTOR_API int VantorGetChars(char *buf, int size, int *more);
// The window and message for the progress of the next downloads: wParam
// step, lParam total. (0, n) the download starts with n steps, (k, n) k
// steps done, (n, n) finished, (0, 0) failed or terminated.
VANTOR_API int VantorRegisterDownloadNotify(platform::WindowHandle window, unsigned int msg);

// --- Downloads ---------------------------------------------------------------

// An Intel-hex file into the board's code memory; nonzero when done.
// Extended addresses are applied by the host; a file with data beyond FFFFH
// fails at once, with nothing sent.
VANTOR_API int VantorDownload(const char *path);
// An Intel-hex file into the board's EEPROM; nonzero when done.
VANTOR_API int VantorBurnMallowEEPROM(const char *path);
// A text file, line by line as it stands (each line with its own line end),
// to whatever listens on the board: charDelay milliseconds after each
// character, lineDelay after each line; lineAck 0 to 127 is a character the
// board sends after each line, which is awaited; anything else, none.
// Nonzero when every line went out (and was acknowledged).
VANTOR_API int VantorDownloadAscii(const char *path, int lineDelay, int charDelay, int lineAck);
// Ends the download running on another thread after the block it is sending
// (a running download's call then returns 0); with none running, nothing.
VANTOR_API void VantorTerminateDownload(void);

// --- Running, stepping and the breakpoint ------------------------------------

// The monitor takes control: a started program is halted where it is.
VANTOR_API int VantorHostMode(void);
// Starts the program at entry (0 to FFFF); when the breakpoint is at entry
// the board stops there at once and reports it.
VANTOR_API int VantorRun(unsigned int entry);
// After a stop: the program goes on (at least one instruction before the
// breakpoint is looked at again).
VANTOR_API int VantorBpContinue(void);
// After a stop: one instruction, then a stop report.
VANTOR_API int VantorBpSingleStep(void);
// After a stop: the breakpoint moves to address and the program goes on.
VANTOR_API int VantorBpNewBP(unsigned int address);
// The board's one breakpoint, before a start. A stop removes it.
VANTOR_API int VantorSetBP(unsigned int address);
VANTOR_API int VantorClearBP(void);
// Program reset (the chip's reset state, program halted, no breakpoint).
// The first works while the monitor has control; the second also while the
// program runs.
VANTOR_API int VantorBpProgramReset(void);
VANTOR_API int VantorProgramReset(void);

// --- Memory ------------------------------------------------------------------
//
// Mon calls while the program waits at its entry, Bp calls in every other
// state. Pages are 0 to 255 of 256 bytes; code memory is read only.

VANTOR_API int VantorMonReadCodeMemPage(int page, unsigned char *buf);
VANTOR_API int VantorMonReadXDataMemPage(int page, unsigned char *buf);
VANTOR_API int VantorMonWriteXDataMemPage(int page, const unsigned char *buf);
VANTOR_API int VantorMonReadCore(unsigned char *image);
VANTOR_API int VantorMonWriteCore(const unsigned char *image);

VANTOR_API int VantorBpReadCodeMemPage(int page, unsigned char *buf);
VANTOR_API int VantorBpReadXDataMemPage(int page, unsigned char *buf);
VANTOR_API int VantorBpWriteXDataMemPage(int page, const unsigned char *buf);
VANTOR_API int VantorBpReadCore(unsigned char *image);
VANTOR_API int VantorBpWriteCore(const unsigned char *image);

}  // extern "C"
