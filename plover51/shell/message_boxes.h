#pragma once
// Message boxes, the input box and the message pump of the main IDE.
//
// A box takes its caption from its icon: "PLOVER Error", "PLOVER Warning",
// "PLOVER Information", else "PLOVER Message". Texts are formatted
// printf-style into a string of any length; the format is always a literal
// of the program and outside text goes in through "%s".

#include "platform/prompter.h"

#include <string>

namespace plover51 {

// Box styles, with the values of the classic box flags: one button set and
// one icon, or'ed.
enum BoxFlags : unsigned {
    MB_OK = 0x00,
    MB_OKCANCEL = 0x01,
    MB_YESNOCANCEL = 0x03,
    MB_YESNO = 0x04,
    MB_RETRYCANCEL = 0x05,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONEXCLAMATION = MB_ICONWARNING,
    MB_ICONINFORMATION = 0x40,
};

std::string BoxCaption(unsigned flags);

// Shows the box and gives the button pressed.
platform::Answer FormatMessageBox(unsigned flags, const char *format, ...) __attribute__((format(printf, 2, 3)));

// The system's text for errorCode (0: the calling thread's errno); with a
// format, the formatted text, "\r\n" and the system's text.
platform::Answer FormatSystemErrorBox(unsigned flags, int errorCode);
platform::Answer FormatSystemErrorBox(unsigned flags, int errorCode, const char *format, ...)
    __attribute__((format(printf, 3, 4)));

// Handles the messages waiting for the UI thread; true when there were any.
// Both modes (0 drain, else one) handle what is waiting.
bool PumpMessages(int mode);

// The one-line input box: value in and, on OK, out (at most 256 characters).
bool InputBox(const std::string &prompt, const std::string &title, std::string &value);

}  // namespace plover51
