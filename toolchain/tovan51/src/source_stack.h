#pragma once
// The include stack: the source files being read, innermost on top, and
// every file read so far (records refer to them by index).

#include "platform/textfile.h"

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
    // path as the source names it; a '\' is a folder separator, and a name
    // missing under its exact spelling is looked up without regard to case.
    PushResult push(const std::string &path);

    // The next line of the file on top; at the end of an included file
    // reading goes on in the includer. False at the end of the main file.
    bool next(SourceLine &line);

    // The path of every file read, by index.
    const std::vector<std::string> &paths() const { return paths_; }
    // Lines of the files read so far, to size what the lines fill.
    std::size_t linesRead() const;

private:
    struct Frame {
        std::uint32_t file;
        platform::LineReader reader;
        std::uint32_t line = 0;
        std::uint64_t device;
        std::uint64_t inode;
    };

    std::vector<std::unique_ptr<std::string>> texts_;
    std::vector<std::string> paths_;
    std::vector<Frame> frames_;
};

}  // namespace tovan51
