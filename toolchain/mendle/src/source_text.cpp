/*
 * Turns raw bytes into text whose lines all end in LF and hands it out in pieces, with the text's
 * length worked out beforehand. A small file is held in memory; a larger one is counted in one
 * pass, rewound and read again as it is taken. take() pulls raw bytes through takeRaw(), has
 * normalise() rewrite them in place and adds a final line end where needed. RawCount and
 * normalise() must follow the same rules, or size() would disagree with what is handed out.
 */
#include "source_text.h"

#include "platform/paths.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace mendle_core {

namespace {

// What the raw bytes become: the LF of each CR LF pair is dropped, and a
// last byte other than a line end gets one after it.
struct RawCount {
    std::size_t bytes = 0;
    std::size_t pairedLineFeeds = 0;
    char last = '\n';

    void add(const char *data, std::size_t count)
    {
        if (count == 0)
            return;
        // A CR LF pair may be split between two calls: last then holds the CR, and its LF is this
        // piece's first byte.
        if (last == '\r' && data[0] == '\n' && bytes > 0)
            ++pairedLineFeeds;
        for (const char *cr = static_cast<const char *>(std::memchr(data, '\r', count)); cr != nullptr;) {
            const std::size_t at = static_cast<std::size_t>(cr - data) + 1;
            if (at < count && data[at] == '\n')
                ++pairedLineFeeds;
            cr = at < count ? static_cast<const char *>(std::memchr(data + at, '\r', count - at)) : nullptr;
        }
        bytes += count;
        last = data[count - 1];
    }
    std::size_t textSize() const
    {
        // For "a\r\nb", 4 bytes hold one pair and end in 'b', so 4 - 1 + 1 gives 4, the length of
        // "a\nb\n". Empty input stays at 0.
        const bool lineEndAdded = bytes > 0 && last != '\n' && last != '\r';
        return bytes - pairedLineFeeds + (lineEndAdded ? 1 : 0);
    }
};

}  // namespace

SourceText SourceText::fromBytes(std::string raw)
{
    SourceText text;
    RawCount count;
    count.add(raw.data(), raw.size());
    text.size_ = count.textSize();
    text.rawLeft_ = raw.size();
    text.memory_ = std::move(raw);
    return text;
}

std::optional<SourceText> SourceText::read(const std::string &path)
{
    // A small file (an include, mostly) is read whole at once.
    constexpr std::size_t kPiece = 1 << 16;
    platform::FileRead small = platform::readWholeFile(path, kPiece);
    if (small.ok())
        return fromBytes(std::move(small.bytes));
    if (small.error != platform::FileError::TooLarge)
        return std::nullopt;

    SourceText text;
    text.file_ = platform::openForReading(path);
    if (!text.file_)
        return std::nullopt;
    // The text's length is known before it is scanned (a run's room for
    // expansions grows by it): one pass counts, a second hands it out.
    const auto piece = std::make_unique_for_overwrite<char[]>(kPiece);
    RawCount count;
    std::FILE *file = text.file_.get();
    for (;;) {
        const std::size_t got = std::fread(piece.get(), 1, kPiece, file);
        count.add(piece.get(), got);
        if (count.bytes > platform::kMaxTextFileBytes)
            return std::nullopt;
        if (got < kPiece)
            break;
    }
    // The counting pass left the file at its end; takeRaw() has to start again from the first
    // byte.
    if (std::ferror(file) || std::fseek(file, 0, SEEK_SET) != 0)
        return std::nullopt;
    text.size_ = count.textSize();
    text.rawLeft_ = count.bytes;
    return text;
}

std::size_t SourceText::takeRaw(char *out, std::size_t room)
{
    const std::size_t wanted = std::min(room, rawLeft_);
    std::size_t got = 0;
    if (file_) {
        got = std::fread(out, 1, wanted, file_.get());
        if (got < wanted && std::ferror(file_.get()))
            failed_ = true;
    } else {
        got = wanted;
        std::memcpy(out, memory_.data() + memoryTaken_, got);
        memoryTaken_ += got;
    }
    // A file that shrank since it was counted ends where it ends now.
    rawLeft_ = got < wanted ? 0 : rawLeft_ - got;
    return got;
}

std::size_t SourceText::normalise(char *bytes, std::size_t count)
{
    // take() never passes a count of 0, so the last byte exists.
    if (!afterCr_ && std::memchr(bytes, '\r', count) == nullptr) {
        last_ = bytes[count - 1];
        return count;
    }
    std::size_t out = 0;
    // out never runs ahead of i, so no byte is overwritten before it is read. afterCr_ outlasts
    // the call to catch a pair split between pieces.
    for (std::size_t i = 0; i < count; ++i) {
        char c = bytes[i];
        if (afterCr_) {
            afterCr_ = false;
            if (c == '\n')
                continue;
        }
        if (c == '\r') {
            c = '\n';
            afterCr_ = true;
        }
        bytes[out++] = c;
    }
    if (out > 0)
        last_ = bytes[out - 1];
    return out;
}

std::size_t SourceText::take(char *out, std::size_t room)
{
    // A piece that is just the LF of a split pair normalises to nothing; returning that 0 would
    // look like the end, so the loop reads on.
    while (!ended_) {
        const std::size_t got = takeRaw(out, room);
        if (got == 0) {
            ended_ = true;
            // last_ starts as a line end, so an empty text gets none added; a final CR needs none
            // either, having become LF.
            if (failed_ || last_ == '\n')
                return 0;
            last_ = '\n';
            *out = '\n';
            return 1;
        }
        if (const std::size_t text = normalise(out, got))
            return text;
    }
    return 0;
}

std::optional<SourceText> openNamedFile(const std::string &name)
{
    if (name.empty())
        return std::nullopt;
    std::string path = platform::toSlashes(name);
    if (auto text = SourceText::read(path))
        return text;
    std::string other = platform::resolveIgnoringCase(path);
    if (other == path)
        return std::nullopt;
    return SourceText::read(other);
}

bool isQuotablePath(std::string_view path) { return path.find_first_of("\"\r\n") == std::string_view::npos; }

}  // namespace mendle_core
