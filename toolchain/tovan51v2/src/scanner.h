#pragma once
// The scanner of the expanded source: longest-match rules over the byte
// stream, read in 512-byte blocks into a buffer that holds one token.

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

namespace tovan51v2 {

// Where the scanner reads its bytes from.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Up to size bytes; 0 at the end, -1 when reading failed.
    virtual long read(char *buffer, std::size_t size) = 0;
    // Back to the first byte (a second pass reads the source again).
    virtual bool rewind() = 0;
};

class FileInput : public InputSource {
public:
    explicit FileInput(std::FILE *file) : file_(file) {}
    long read(char *buffer, std::size_t size) override;
    bool rewind() override;

private:
    std::FILE *file_;
};

class TextInput : public InputSource {
public:
    explicit TextInput(std::string text) : text_(std::move(text)) {}
    long read(char *buffer, std::size_t size) override;
    bool rewind() override
    {
        pos_ = 0;
        return true;
    }

private:
    std::string text_;
    std::size_t pos_ = 0;
};

// What the scanner hands over with each terminal. Fields a terminal does not
// set keep what an earlier terminal left in them.
struct TokenValue {
    int line = 0;
    std::string text;  // name, register, number or selector; at most 63 characters
    int value = 0;     // number, register number or character code
    int type = 0;      // 2 for a valid number, 0x200 for a malformed one
    int segment = 0;
    std::string string;  // a string literal without its quotes
};

// Conditions that stop the scanner for good (until the next reset).
enum class ScannerFatal {
    None,
    TableError,      // L0028
    BufferOverflow,  // L0029
    EndSeenTwice,    // L0030
    ReadFailed,      // L0048
};

const char *scannerFatalMessage(ScannerFatal fatal);

class Scanner {
public:
    // Longest token the buffer holds, together with the character after it.
    static constexpr std::size_t MaxTokenLength = 510;
    static constexpr std::size_t MaxTextLength = 63;

    explicit Scanner(InputSource *input = nullptr) : input_(input) {}
    void setInput(InputSource *input) { input_ = input; }

    // Empties the buffer, forgets the end of the input and counts lines
    // from 0 again.
    void ResetScanner();

    // The next terminal (0 at the end of the input or after a fatal
    // condition), its value in value().
    int ScanToken();

    const TokenValue &value() const { return value_; }
    // Lines counted so far (0-based line of the last terminal).
    int lineCounter() const { return line_; }
    // The full text of the last terminal.
    const std::string &lastText() const
    {
        keepLexeme();
        return lexeme_;
    }

    ScannerFatal fatal() const { return fatal_; }

private:
    // The byte at offset from the token start; the buffer's bytes at once,
    // the rest through refill.
    int peek(std::size_t offset)
    {
        if (start_ + offset < end_ && fatal_ == ScannerFatal::None)
            return static_cast<unsigned char>(buffer_[start_ + offset]);
        return refill(offset);
    }
    int refill(std::size_t offset);
    void consume(std::size_t count);
    // Blanks, line ends and comments: passed over without becoming a text.
    void skip(std::size_t count) { start_ += count; }
    // Characters from `from` that accept takes (a function of char).
    template <typename Accept> std::size_t run(std::size_t from, Accept accept)
    {
        std::size_t n = 0;
        for (;;) {
            const int c = peek(from + n);
            if (c < 0 || !accept(static_cast<char>(c)))
                return n;
            ++n;
        }
    }
    void fail(ScannerFatal fatal);
    int scanWord(int c);
    int finishNumber(std::size_t length, std::string_view digits, int base);

    InputSource *input_;
    std::array<char, 512> buffer_{};
    std::size_t start_ = 0;  // first byte of the token
    std::size_t end_ = 0;    // end of the bytes read
    bool atEnd_ = false;     // the input gave no more bytes
    int endsDelivered_ = 0;
    int line_ = 0;
    ScannerFatal fatal_ = ScannerFatal::None;
    TokenValue value_;
    // The last terminal's text stays in the buffer (from lexemeAt_) until
    // the buffer moves or someone asks for it as a string: copied only then.
    std::string_view lexeme() const
    {
        return lexemeInBuffer_ ? std::string_view(buffer_.data() + lexemeAt_, lexemeLength_) : lexeme_;
    }
    void keepLexeme() const
    {
        if (lexemeInBuffer_) {
            lexeme_.assign(buffer_.data() + lexemeAt_, lexemeLength_);
            lexemeInBuffer_ = false;
        }
    }
    void clearLexeme()
    {
        lexemeInBuffer_ = false;
        lexeme_.clear();
    }
    std::size_t lexemeAt_ = 0;
    std::size_t lexemeLength_ = 0;
    mutable bool lexemeInBuffer_ = false;
    mutable std::string lexeme_;
};

}  // namespace tovan51v2
