#pragma once
// The include stack: the source files being read, innermost on top, and
// every file read so far (records refer to them by index).

#include "platform/files.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tovan51 {

inline constexpr std::size_t kMaxOpenSources = 16;

enum class PushResult {
    Opened,
    CannotOpen,
    StackFull,
    // The file is open on the stack already: including it would not end.
    AlreadyOpen,
};

struct SourceLine {
    std::string_view text;
    std::uint32_t file = 0;
    std::uint32_t line = 0;
};

class SourceStack {
public:
    // path as the source names it; a '\\' is a folder separator, and a name
    // missing under its exact spelling is looked up without regard to case.
    PushResult push(const std::string &path);

    // The next line of the file on top; at the end of an included file
    // reading goes on in the includer. False at the end of the main file.
    // The text holds until the next call.
    bool next(SourceLine &line);

    // The path of every file read, by index.
    const std::vector<std::string> &paths() const { return paths_; }
    // Lines of the main file (counted when it was opened), to size what
    // the lines fill.
    std::size_t mainLines() const { return mainLines_; }
    // The file that could not be read to its end, or empty.
    const std::string &failedPath() const { return failedPath_; }

private:
    // A file is read a block at a time, not whole: a big source would take
    // as much memory again, touched once for nothing.
    struct Frame {
        std::uint32_t file = 0;
        platform::FileHandle handle;
        std::unique_ptr<char[]> buffer;
        std::size_t capacity = 0;
        std::size_t pos = 0;      // the next line begins here
        std::size_t end = 0;      // bytes read into the buffer
        std::uint64_t total = 0;  // bytes read from the file
        bool atEnd = false;
        bool failed = false;  // reading went wrong before the end
        std::uint32_t line = 0;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
    };
    // More of the file behind the unread rest; false at its end.
    static bool refill(Frame &frame);
    static bool readLine(Frame &frame, std::string_view &text);

    std::vector<std::string> paths_;
    std::vector<Frame> frames_;
    std::size_t mainLines_ = 0;
    std::string failedPath_;
};

}  // namespace tovan51
