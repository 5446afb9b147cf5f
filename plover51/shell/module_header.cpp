/*
 * Builds the comment block for a new module as one string. The language picks the prefix, the
 * creation time is formatted into a fixed buffer, and a small lambda then appends each line with
 * the prefix in front. Nothing is written to disk here, and an unhandled language ends the
 * function before any text is made.
 */
#include "plover51/shell/module_header.h"

#include "plover51/shell/file_kind.h"

#include <array>
#include <cstdio>

namespace plover51 {

std::string GeneratedModuleHeader(int language, std::string_view moduleName, const std::tm &created)
{
    std::string_view prefix;
    switch (language) {
    case AssemblyFileKind: prefix = "; "; break;
    case CFileKind: prefix = "// "; break;
    case TextFileKind: prefix = ""; break;
    default: return {};
    }
    // Day and month names as the C locale writes them, whatever the
    // program's locale.
    static constexpr std::array<const char *, 7> Days = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                         "Thursday", "Friday", "Saturday"};
    static constexpr std::array<const char *, 12> Months = {"January",   "February", "March",    "April",
                                                            "May",       "June",     "July",     "August",
                                                            "September", "October",  "November", "December"};
    // snprintf cuts at 95 characters and ends the text with a zero, which the later conversion to
    // a string_view needs.
    std::array<char, 96> time{};
    // The double modulo brings any weekday or month into the table's range: a tm_wday of -1
    // becomes (-1 + 7) % 7 = 6, Saturday, so at() cannot throw. tm_year counts from 1900, so 124
    // prints as 2024.
    std::snprintf(time.data(), time.size(), "%02d:%02d:%02d, %s, %s %02d, %d", created.tm_hour, created.tm_min,
                  created.tm_sec, Days.at(static_cast<std::size_t>((created.tm_wday % 7 + 7) % 7)),
                  Months.at(static_cast<std::size_t>((created.tm_mon % 12 + 12) % 12)), created.tm_mday,
                  created.tm_year + 1900);

    // A new source of this system gets LF line ends; the editor keeps them.
    std::string text;
    auto line = [&](std::string_view body, std::string_view value = {}) {
        text.append(prefix).append(body).append(value).append("\n");
    };
    line("------------- PLOVER51 generated header -------------- ");
    line("module  : ", moduleName);
    line("created : ", time.data());
    line("----------------------------------------------------- ");
    text.append("\n");
    return text;
}

}  // namespace plover51
