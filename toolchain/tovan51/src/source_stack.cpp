#include "source_stack.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <algorithm>
#include <new>
#include <sys/stat.h>

namespace tovan51 {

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
    platform::FileRead file = platform::readWholeFile(resolved, platform::kMaxTextFileBytes);
    // Out of memory stops the run: a source must never be taken as shorter
    // than it is.
    if (file.error == platform::FileError::OutOfMemory)
        throw std::bad_alloc();
    if (!file.ok())
        return PushResult::CannotOpen;
    texts_.push_back(std::make_unique<std::string>(std::move(file.bytes)));
    paths_.push_back(resolved);
    frames_.push_back(Frame{static_cast<std::uint32_t>(paths_.size() - 1), platform::LineReader(*texts_.back()), 0,
                            static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)});
    return PushResult::Opened;
}

std::size_t SourceStack::linesRead() const
{
    std::size_t lines = 0;
    for (const std::unique_ptr<std::string> &text : texts_)
        lines += static_cast<std::size_t>(std::count(text->begin(), text->end(), '\n')) + 1;
    return lines;
}

bool SourceStack::next(SourceLine &line)
{
    while (!frames_.empty()) {
        Frame &top = frames_.back();
        if (auto text = top.reader.next()) {
            line.text = *text;
            line.file = top.file;
            line.line = ++top.line;
            return true;
        }
        if (frames_.size() == 1)
            return false;
        frames_.pop_back();
    }
    return false;
}

}  // namespace tovan51
