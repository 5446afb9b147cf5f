#pragma once
// A source file as the scanner sees it.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace mendle_core {

// The text of a source: CR LF and a lone CR become LF, and a text that does
// not end with a line end gets one, wherever its length falls, so the last
// line scans like any other.
class SourceText {
public:
    static SourceText fromBytes(std::string_view raw);
    // Nothing when the path names no regular file that can be read.
    static std::optional<SourceText> read(const std::string &path);

    std::string_view view() const { return {data_.get(), size_}; }

private:
    // The bytes are read into a buffer one byte longer than the file and
    // changed in place, so a large source is copied once.
    explicit SourceText(std::size_t capacity) : data_(new char[capacity + 1]) {}
    void normalise();

    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
};

// Finds a file named in a source or by a caller: '\' is a separator, and a
// name missing as written is looked up once more without regard to case.
std::optional<SourceText> openNamedFile(const std::string &name);

// Whether a path can stand between the double quotes of an output line.
bool isQuotablePath(std::string_view path);

}  // namespace mendle_core
