#pragma once
// Lunet: the serial link to an 8051 board monitor.
//
// One connection per process. A reader thread files every received byte;
// the caller's thread sends, reads, and runs the synchronous exchanges, whose
// waits keep the caller's window messages flowing. Received text and framed
// hex messages ("<NNNNTT...CC>") reach registered windows as posted
// notifications (both parameters 0).
//
// Two senses of results: lunetWaitFor and lunetGetStrOfSize give 0 for
// success; the send-and-wait exports, the downloads and the bootstrap give 1.
//
// Threads: the connection calls, the sends, the exchanges and the
// downloads come from one thread at a time (the window's, whose messages
// the waits keep flowing); the getters of received text and hex messages
// may come from any thread. No exception leaves a call: a call that meets
// one fails as it would for a closed link.

#include "platform/messages.h"

#ifdef LUNET_BUILDING
#define LUNET_API __attribute__((visibility("default")))
#else
#define LUNET_API
#endif

// The status report reaches the report window as this message, sent with a
// platform::TextPayload holding the window's new text; wParam 1 asks for the
// exclamation beep with it.
#define LUNET_REPORT_TEXT_MSG 0x000C
// Sent to the window given to a wait for every byte it takes (wParam: the
// byte, sign-extended).
#define LUNET_WAIT_CHAR_MSG 1026

extern "C" {

// --- Port, connection and plain I/O ---------------------------------------

LUNET_API void lunetSetPort(int port);  // 1 to 4; anything else is ignored
LUNET_API int lunetGetPort(void);
// Names the device to open in place of the port number's (a pseudo-terminal,
// say); NULL or "" goes back to the port number.
LUNET_API void lunetSetPortPath(const char *path);
LUNET_API void lunetSetBaudRate(int code);  // 115200 / rate, or a rate itself
LUNET_API int lunetGetBaudRate(void);
LUNET_API void lunetSetBaudRateAndNotifyMonitor(int code);
LUNET_API int lunetConnect(void);  // 1 connected, 0 failed
LUNET_API void lunetDisconnect(void);
LUNET_API int lunetConnectStatus(void);
LUNET_API void lunetClearCommError(void);

LUNET_API void lunetSetRawCharNotifyMsg(unsigned int msg);  // 0: nothing is posted
LUNET_API void lunetSetCharNotifyMsg(unsigned int msg);
LUNET_API void lunetSetHexMsgNotifyMsg(unsigned int msg);
LUNET_API void lunetRegisterRawCharNotifyWindow(unsigned int hwnd);  // 0 unregisters
LUNET_API void lunetRegisterCharNotifyWindow(unsigned int hwnd);
LUNET_API void lunetRegisterHexMsgNotifyWindow(unsigned int hwnd);

LUNET_API void lunetSendChar(char ch);
LUNET_API void lunetSendStr(const char *text);
LUNET_API void lunetSendByteStr(const unsigned char *data, unsigned int n);
// Straight from the port, bypassing the receive buffers.
LUNET_API int lunetReadBlock(unsigned char *buf, unsigned int n);
LUNET_API int lunetGetRawCharBlock(unsigned char *buf, unsigned int n);
LUNET_API int lunetInCharPending(void);
LUNET_API int lunetInBufferLevel(void);

// --- Received text and hex messages ----------------------------------------

// Text received outside frames; no terminator is written.
LUNET_API int lunetGetCharBlock(char *buf, unsigned int n);
LUNET_API int lunetGetHexMsgCount(void);
LUNET_API int lunetGetHexMsgCountOfType(int type);
LUNET_API int lunetFlushHexMsgs(void);
// 1 with the message (brackets included, NUL-terminated) in buf; 0 when
// none came within the time-out (0: no wait); negative when the first
// matching message needs -result bytes of buffer: it stays queued.
LUNET_API int lunetGetNextHexMsg(char *buf, unsigned int size, unsigned int timeout);
LUNET_API int lunetPeekNextHexMsg(char *buf, unsigned int size, unsigned int timeout);
LUNET_API int lunetGetNextHexMsgOfType(int type, char *buf, unsigned int size, unsigned int timeout);
LUNET_API int lunetPeekNextHexMsgOfType(int type, char *buf, unsigned int size, unsigned int timeout);

// --- Synchronous exchanges, waits and the status report ---------------------

LUNET_API void lunetSendStrNoEcho(const char *text);
// Sends the text, takes its echo, then waits for a hex message: results as
// lunetGetNextHexMsg.
LUNET_API int lunetHexMsgAndResponse(const char *text, char *buf, unsigned int size, unsigned int timeout);
LUNET_API int lunetSendStrAndWaitForChar(const char *text, char ch, unsigned int timeout);
LUNET_API int lunetSendBinStrAndWaitForChar(const unsigned char *data, unsigned int n, char ch, unsigned int timeout);
LUNET_API int lunetGetStrOfSize(char *buf, int n, platform::WindowHandle hwnd, int timeout);
LUNET_API int lunetSendBinStrAndGetResponseOfSize(const unsigned char *data, unsigned int n, char *buf, int len,
                                                  unsigned int timeout);
LUNET_API int lunetSendStrAndGetResponseOfSize(const char *text, char *buf, int len, unsigned int timeout);
LUNET_API int lunetWaitFor(char ch, platform::WindowHandle hwnd, int timeout);
LUNET_API void lunetSleep(unsigned int ms);
LUNET_API void lunetSetReportWindow(platform::WindowHandle hwnd);
// Copies the last report, cut to size - 1 characters, with its terminator.
LUNET_API void lunetGetLastReport(char *dst, unsigned int size);

// --- Hex download and monitor bootstrap --------------------------------------

LUNET_API int lunetDownload(const char *path);
LUNET_API int DownloadHexRecords(const char *path);
LUNET_API int lunetBootstrapAndDownloadMonitor(char handshake, const char *scriptPath, const char *skiffPath,
                                               const char *monitorPath);
LUNET_API int lunetXBootstrapAndDownloadMonitor(char handshake, const char *scriptPath, const char *skiffPath,
                                                const char *monitorPath);

}  // extern "C"
