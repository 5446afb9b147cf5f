#include "source_stack.h"

#include "platform/paths.h"

#include <cstdio>
#include <optional>
#include <sys/stat.h>

namespace tovan51 {
namespace {

// The whole file, or nothing when it cannot be read. Running out of memory
// throws: a source must never be taken as shorter than it is.
std::optional<std::string> readWhole(const std::string &path, std::size_t size)
{
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return std::nullopt;
    std::string text;
    try {
        text.resize(size);
        std::size_t got = std::fread(text.data(), 1, size, file);
        text.resize(got);
        char more[4096];
        while (std::size_t n = std::fread(more, 1, sizeof more, file))
            text.append(more, n);
    } catch (...) {
        std::fclose(file);
        throw;
    }
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return std::nullopt;
    return text;
}

}  // namespace

PushResult SourceStack::push(const std::string &path)
{
    std::string resolved = platform::resolveIgnoringCase(platform::toSlashes(path));
    struct stat info {};
    if (::stat(resolved.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return PushResult::CannotOpen;
    for (const Frame &frame : frames_) {
        if (frame.device == static_cast<std::uint64_t>(info.st_dev) &&
            frame.inode == static_cast<std::uint64_t>(info.st_ino))
            return PushResult::AlreadyOpen;
    }
    if (frames_.size() == kMaxOpenSources)
        return PushResult::StackFull;
    auto text = readWhole(resolved, static_cast<std::size_t>(info.st_size));
    if (!text)
        return PushResult::CannotOpen;
    texts_.push_back(std::make_unique<std::string>(std::move(*text)));
    paths_.push_back(resolved);
    frames_.push_back(Frame{static_cast<std::uint32_t>(paths_.size() - 1), platform::LineReader(*texts_.back()), 0,
                            static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)});
    return PushResult::Opened;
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
