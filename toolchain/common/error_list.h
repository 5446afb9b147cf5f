#pragma once
// An error file read back: the errors it lists, each with the file and line
// it points at. Every tool's error file has a form of its own, read by a
// parser beside its writer; this is what each of them gives.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace toolchain {

struct ErrorEntry {
    std::string file;     // as the error file names it
    int line = 0;         // 0: the error belongs to no line
    std::string message;  // without the blanks before it

    bool operator==(const ErrorEntry &) const = default;
};

struct ErrorList {
    std::optional<int> count;  // as the file's first line states it; none for a form without a count
    std::vector<ErrorEntry> errors;

    bool operator==(const ErrorList &) const = default;
};

// A line that begins with a double-quoted file name, then blanks or tabs, a
// line number and, after further blanks or tabs, the message, read as the
// Build pane reads a double-clicked line: the number is the leading digits
// of its word (so "0," is 0). Nothing for a line of another shape.
std::optional<ErrorEntry> parseQuotedErrorLine(std::string_view line);

// Every line of the text that parseQuotedErrorLine takes, in order.
std::vector<ErrorEntry> parseQuotedErrorLines(std::string_view text);

// The first line of the text, without its line end.
std::string_view firstLine(std::string_view text);

// The count of a line <before><count><after>, or nothing.
std::optional<int> parseCountLine(std::string_view line, std::string_view before, std::string_view after);

}  // namespace toolchain
