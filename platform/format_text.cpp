/*
 * Formats printf-style text by running vsnprintf twice, first to measure and then to write; the
 * variadic form only wraps its arguments for the va_list one.
 */
#include "platform/format_text.h"

#include <cstdio>

namespace platform {

std::string formatTextV(const char *format, std::va_list args)
{
    // The measuring pass uses up args, so the writing pass needs a copy taken before it.
    std::va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    // A format error gives a negative length and so an empty string.
    std::string out(length > 0 ? std::size_t(length) : 0, '\0');
    if (length > 0)
        std::vsnprintf(out.data(), out.size() + 1, format, again);
    va_end(again);
    return out;
}

std::string formatText(const char *format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::string out = formatTextV(format, args);
    va_end(args);
    return out;
}

}  // namespace platform
