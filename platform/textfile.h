#pragma once
// Text files with CR LF line ends, as the suite's file forms have them.
//
// Output: a file written "in text mode" has every line feed as CR LF, so a
// CR written before it shows as CR CR LF, which some file forms depend on
// (platform/output_file.h writes tools' files so).
// Input: every reader accepts CR LF, LF and a lone CR as a line end.

#include "platform/export.h"
#include "platform/files.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Reads lines, accepting CR LF, LF and a lone CR as line ends. A last line
// without an end is a line too; a file ending in a line end has no empty
// line after it.
class PLATFORM_API LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}
    // The next line without its end, or nothing at the end of the text.
    std::optional<std::string_view> next();
    // Whether the line last returned ended with a line end.
    bool lastLineEnded() const { return lastEnded_; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    bool lastEnded_ = false;
};

PLATFORM_API std::vector<std::string> splitLines(std::string_view text);

// The text with every '\n' as CR LF.
PLATFORM_API std::string withCrLf(std::string_view text);
// The same, appended to out (for a writer that reuses its buffer).
PLATFORM_API void appendWithCrLf(std::string &out, std::string_view text);

// The text with every '\n' written as CR LF, saved as saveFile saves.
[[nodiscard]] PLATFORM_API FileError saveTextFile(const std::string &path, std::string_view text,
                                                  SaveSync sync = SaveSync::Yes);

}  // namespace platform
