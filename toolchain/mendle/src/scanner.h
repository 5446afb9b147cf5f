#pragma once
// Cuts one file into tokens: directive lines, both comment styles, strings,
// names, the parentheses and commas of macro calls, continuations and the
// newlines that reach the expanded source.

#include "token.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mendle_core {

struct ScanSettings {
    bool keepComments = true;
    bool cComments = false;         // "/* */" and "//"
    bool assemblyComments = false;  // ";"
};

// Flags shared by the scanners of one run (the main file and its includes).
struct ScanShared {
    bool inDefinition = false;  // a #define line is being read
    bool callExpected = false;  // a '(' now opens a macro call
    bool midLine = true;        // the last comment began after other text
};

class Scanner;
class SourceText;

// What a scanner asks of its run.
class ScannerHost {
public:
    virtual ~ScannerHost() = default;
    // The parameter count of the macro of that name, or -1 when none is defined.
    virtual int macroParameters(std::string_view name) const = 0;
    // Writes and counts an error line for the file being scanned.
    virtual void scanError(const Scanner &scanner, int line, std::optional<std::string_view> token,
                           std::string_view message) = 0;
    // A line continuation inside a definition on this line.
    virtual void continuationInDefinition(int line) = 0;
};

// The text is read a window at a time. Tokens are views into it: they stay
// valid until release(), after which the text before the next token may go.
class Scanner {
public:
    // The source must outlive the scanner. window: the bytes read at a time.
    Scanner(SourceText &source, std::string fileName, const ScanSettings &settings, ScanShared &shared,
            ScannerHost &host, std::size_t window = kWindow);

    Token next();
    // No token handed out so far is looked at again.
    void release() { releasable_ = true; }

    const std::string &fileName() const { return fileName_; }
    // The number of the line being scanned.
    int line() const { return line_; }
    // The text of the token returned last; empty at the end of the file.
    std::string_view currentText() const { return current_; }
    // The plain tokens it stands for (a run of text stands for several).
    int currentCount() const { return currentCount_; }
    // 0, or the code with which the scan ended the run.
    int status() const { return status_; }

    // A token of this length or more ends the run.
    static constexpr std::size_t kLongestToken = 255;
    // Open macro-call levels; opening one more ends the run.
    static constexpr std::size_t kCallLevels = 199;
    // The bytes read at a time: a source's size costs no memory beyond it.
    static constexpr std::size_t kWindow = std::size_t{1} << 16;

private:
    enum class State { Normal, LineComment, BlockComment };

    struct Directive {
        TokenKind kind = TokenKind::EndOfFile;
        std::size_t length = 0;  // 0: no directive here
        std::string_view text;
        bool tookNewline = false;
    };

    bool lineAhead();
    void makeRoom();
    void moveTo(std::unique_ptr<char[]> buffer, std::size_t capacity, std::size_t from);
    Token step(bool &produced);
    Token scanNormal(bool &produced);
    std::size_t plainRunEnd(std::size_t start, int &count) const;
    Token scanLineComment(bool &produced);
    Token scanBlockComment(bool &produced);
    Directive matchDirective(std::size_t start) const;
    std::size_t wordEnd(std::size_t from) const;
    Token make(TokenKind kind, std::size_t start, std::size_t length, int line);
    Token fail(int code, std::string_view message, std::optional<std::string_view> token);
    bool tooLong(std::size_t length) const { return length > kLongestToken; }

    SourceText &source_;
    // The window: text_ views its first size bytes. Windows outgrown while
    // tokens were held are kept until the next release().
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    std::size_t window_;
    std::vector<std::unique_ptr<char[]>> outgrown_;
    bool releasable_ = true;
    bool sourceEnded_ = false;
    std::size_t lineEnd_ = 0;     // the newline that ends the line being scanned
    std::size_t searchedTo_ = 0;  // no newline between the line's start and here
    bool lineKnown_ = false;

    std::string_view text_;
    std::string fileName_;
    const ScanSettings &settings_;
    ScanShared &shared_;
    ScannerHost &host_;

    State state_ = State::Normal;
    std::size_t pos_ = 0;
    int line_ = 1;
    std::string_view current_;
    int currentCount_ = 1;
    int status_ = 0;

    std::size_t commentStart_ = 0;  // where "//", ";" or "/*" began
    bool firstPiece_ = false;       // the next block-comment piece is the first
    std::vector<int> callLevels_;   // plain parentheses open per call level
};

}  // namespace mendle_core
