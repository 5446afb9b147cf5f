#pragma once
// A source file as the scanner sees it.

#include <optional>
#include <string>
#include <string_view>

namespace mendle_core {

// The text of a source: CR LF and a lone CR become LF, and a text that does
// not end with a line end gets one, wherever its length falls, so the last
// line scans like any other.
class SourceText {
public:
    // The bytes are changed in place, so a large source is not copied.
    static SourceText fromBytes(std::string raw);
    // Nothing when the path names no regular file that can be read.
    static std::optional<SourceText> read(const std::string &path);

    std::string_view view() const { return text_; }

private:
    explicit SourceText(std::string raw) : text_(std::move(raw)) {}
    void normalise();

    std::string text_;
};

// Finds a file named in a source or by a caller: '\' is a separator, and a
// name missing as written is looked up once more without regard to case.
std::optional<SourceText> openNamedFile(const std::string &name);

// Whether a path can stand between the double quotes of an output line.
bool isQuotablePath(std::string_view path);

}  // namespace mendle_core
