#include "source_stack.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <sys/stat.h>

namespace tovan51 {

namespace {

constexpr std::size_t kBlock = std::size_t{1} << 16;

}  // namespace

PushResult SourceStack::push(const std::string &path)
{
    std::string resolved = platform::resolveIgnoringCase(platform::toSlashes(path));
    struct stat info {};
    if (::stat(resolved.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return PushResult::CannotOpen;
    for (const Frame &frame : frames_) {
        if (frame.device == static_cast<std::uint64_t>(info.st_dev) &&
            frame.inode == static_cast<std::uint64_t>(info.st_ino))
            return PushResult::AlreadyOpen;
    }
    if (frames_.size() == kMaxOpenSources)
        return PushResult::StackFull;
    // Only a regular file is read (a device or a FIFO could go on for ever),
    // and only up to a bound.
    platform::FileHandle handle = platform::openForReading(resolved);
    if (!handle || static_cast<std::uint64_t>(info.st_size) > platform::kMaxTextFileBytes)
        return PushResult::CannotOpen;
    Frame frame;
    frame.file = static_cast<std::uint32_t>(paths_.size());
    frame.handle = std::move(handle);
    frame.capacity = kBlock;
    frame.device = static_cast<std::uint64_t>(info.st_dev);
    frame.inode = static_cast<std::uint64_t>(info.st_ino);
    // Out of memory stops the run: a source must never be taken as shorter
    // than it is.
    frame.buffer.reset(new char[frame.capacity]);
    if (frames_.empty()) {
        // The main file's lines, counted in a first look through one block.
        std::size_t lines = 1;
        for (std::size_t n; (n = std::fread(frame.buffer.get(), 1, frame.capacity, frame.handle.get())) > 0;)
            lines += static_cast<std::size_t>(std::count(frame.buffer.get(), frame.buffer.get() + n, '\n'));
        mainLines_ = lines;
        if (std::ferror(frame.handle.get()) || std::fseek(frame.handle.get(), 0, SEEK_SET) != 0)
            return PushResult::CannotOpen;
    }
    paths_.push_back(resolved);
    frames_.push_back(std::move(frame));
    return PushResult::Opened;
}

bool SourceStack::refill(Frame &frame)
{
    if (frame.atEnd)
        return false;
    // The unread rest to the front; a line longer than the buffer doubles it.
    std::memmove(frame.buffer.get(), frame.buffer.get() + frame.pos, frame.end - frame.pos);
    frame.end -= frame.pos;
    frame.pos = 0;
    if (frame.end == frame.capacity) {
        std::unique_ptr<char[]> larger(new char[frame.capacity * 2]);
        std::memcpy(larger.get(), frame.buffer.get(), frame.end);
        frame.buffer = std::move(larger);
        frame.capacity *= 2;
    }
    const std::uint64_t room =
        platform::kMaxTextFileBytes - std::min(frame.total, std::uint64_t{platform::kMaxTextFileBytes});
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(frame.capacity - frame.end, room));
    const std::size_t got = want == 0 ? 0 : std::fread(frame.buffer.get() + frame.end, 1, want, frame.handle.get());
    frame.end += got;
    frame.total += got;
    if (got == 0) {
        frame.atEnd = true;
        frame.failed = std::ferror(frame.handle.get()) != 0;
    }
    return got > 0;
}

bool SourceStack::readLine(Frame &top, std::string_view &text)
{
    for (;;) {
        const char *const begin = top.buffer.get() + top.pos;
        const char *const stop = top.buffer.get() + top.end;
        const char *p = begin;
        while (p < stop && *p != '\n' && *p != '\r')
            ++p;
        // Lines end with CR LF, LF or a lone CR: a CR at the buffer's end
        // waits for the byte after it, unless the file has ended.
        if (p < stop && (*p == '\n' || p + 1 < stop || top.atEnd)) {
            std::size_t after = static_cast<std::size_t>(p - top.buffer.get()) + 1;
            if (*p == '\r' && after < top.end && top.buffer[after] == '\n')
                ++after;
            text = std::string_view(begin, static_cast<std::size_t>(p - begin));
            top.pos = after;
            return true;
        }
        if (!refill(top)) {
            if (top.failed)
                return false;
            if (p < stop)
                continue;  // that CR ends the file's last line
            if (top.pos == top.end)
                return false;
            // The last line, without an end.
            text = std::string_view(top.buffer.get() + top.pos, top.end - top.pos);
            top.pos = top.end;
            return true;
        }
    }
}

bool SourceStack::next(SourceLine &line)
{
    while (!frames_.empty()) {
        Frame &top = frames_.back();
        if (readLine(top, line.text)) {
            line.file = top.file;
            line.line = ++top.line;
            return true;
        }
        if (top.failed) {
            failedPath_ = paths_[top.file];
            return false;
        }
        if (frames_.size() == 1)
            return false;
        frames_.pop_back();
    }
    return false;
}

}  // namespace tovan51
