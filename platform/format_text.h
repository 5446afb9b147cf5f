#pragma once
// printf-style formatting into a string of any length. The format must be a
// literal of the program: outside text goes in as an argument ("%s").

#include "platform/export.h"

#include <cstdarg>
#include <string>

namespace platform {

PLATFORM_API std::string formatText(const char *format, ...) __attribute__((format(printf, 1, 2)));
PLATFORM_API std::string formatTextV(const char *format, std::va_list args) __attribute__((format(printf, 1, 0)));

}  // namespace platform
