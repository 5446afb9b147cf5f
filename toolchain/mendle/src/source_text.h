#pragma once
// A source file as the scanner sees it, read in pieces.

#include "platform/files.h"

#include <optional>
#include <string>
#include <string_view>

namespace mendle_core {

// The text of a source: CR LF and a lone CR become LF, and a text that does
// not end with a line end gets one, wherever its length falls, so the last
// line scans like any other. A file is read a piece at a time, so a large
// source never has to be held whole.
class SourceText {
public:
    // A text held in memory.
    static SourceText fromBytes(std::string raw);
    // Nothing when the path names no regular file that can be read whole,
    // or one larger than the bound on text files.
    static std::optional<SourceText> read(const std::string &path);

    // The length of the whole text, line ends as they will be handed out.
    std::size_t size() const { return size_; }
    // Copies up to room (at least 1) bytes of the text that follow those
    // handed out before; 0 only at its end, or when the file could not be
    // read on (failed()).
    std::size_t take(char *out, std::size_t room);
    bool failed() const { return failed_; }

private:
    SourceText() = default;
    std::size_t takeRaw(char *out, std::size_t room);
    // Turns the raw bytes in place into text; gives their new length.
    std::size_t normalise(char *bytes, std::size_t count);

    platform::FileHandle file_;
    std::string memory_;  // the raw bytes of a text held in memory
    std::size_t memoryTaken_ = 0;
    std::size_t rawLeft_ = 0;  // raw bytes still to read, up to the bound
    std::size_t size_ = 0;
    bool afterCr_ = false;  // the last byte taken was a CR: a LF next is its pair
    char last_ = '\n';      // the last byte handed out, a line end before any
    bool ended_ = false;
    bool failed_ = false;
};

// Finds a file named in a source or by a caller: '\' is a separator, and a
// name missing as written is looked up once more without regard to case.
std::optional<SourceText> openNamedFile(const std::string &name);

// Whether a path can stand between the double quotes of an output line.
bool isQuotablePath(std::string_view path);

}  // namespace mendle_core
