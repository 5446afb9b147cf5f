#pragma once
// The status report: one line of text in a window of the client's choice.

#include "platform/messages.h"

#include <cstddef>
#include <string>

namespace lunet {

constexpr std::size_t kReportLength = 254;

enum class Beep { No, Yes };

void setReportWindow(platform::WindowHandle hwnd);
// Without a report window nothing happens, LastReport included.
void report(const std::string &text, Beep beep = Beep::No);
std::string lastReport();
void resetReport();

}  // namespace lunet
