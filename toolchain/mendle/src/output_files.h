#pragma once
// The three files of a run: the expanded source, the line-information file
// that maps its lines back to the source files, and the error file.

#include "platform/output_file.h"
#include "toolchain/common/error_list.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mendle_core {

class OutputFiles {
public:
    // Starts the three files in the current directory and writes the error
    // file's banner naming the source; false when one cannot be made, and
    // then none of them is left (as after a close() that fails).
    bool open(std::string_view source);

    // Text for the expanded source. Every newline in it completes an output
    // line, which gets its pair in the line-information file.
    void write(std::string_view text, int sourceLine);
    // Text that holds no newline.
    void writeInLine(std::string_view text)
    {
        expandedText_.append(text);
        if (expandedText_.size() >= kPiece)
            flush(false);
    }
    // The line that stands for an included file's text; it takes an output
    // line without a pair.
    void includeMarker(std::string_view path, bool cForm);
    // Names the file whose lines the following pairs count.
    void fileLine(std::string_view path);
    void errorLine(std::string_view file, int line, std::optional<std::string_view> token, std::string_view message);

    // Puts the three files in place. False when one cannot be written
    // whole: then none of the three is left, since an older one would pass
    // for this run's, and failures() says which could not and why.
    bool close();
    const std::vector<std::string> &failures() const { return failures_; }

private:
    static constexpr std::size_t kPiece = 1 << 14;
    void flush(bool always);

    // Written out in large pieces: the expanded source and its pairs grow a
    // little with every token.
    std::string expandedText_;
    std::string lineInfoText_;
    platform::OutputFile expanded_;
    platform::OutputFile lineInfo_;
    platform::OutputFile errors_;
    int outputLine_ = 1;
    std::vector<std::string> failures_;
};

// The error file of a source that cannot be read: one line naming it. The
// report of a file that cannot be written, or empty.
std::string writeSourceNotFound(std::string_view source, std::string_view message);

// The error file read back. After the banner, each quoted line is an error
// (its message holds the token, " ," and the text, as written); the one
// line of a source that could not be read is an error at its line 0.
// Nothing for a text of neither form.
std::optional<toolchain::ErrorList> parseErrorFile(std::string_view text);

}  // namespace mendle_core
