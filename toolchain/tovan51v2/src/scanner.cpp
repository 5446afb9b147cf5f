/*
 * Turns source bytes into terminals for a caller that calls ScanToken until it gets T_END.
 * ScanToken passes over blanks, line ends and comments itself, takes strings, character constants
 * and operators, and leaves names and numbers to scanWord. Both look ahead with peek, which falls
 * back on refill when the buffer runs out, and take a token with consume once its length is known.
 * The buffer indexes and the fatal state are shared by these methods: after a fatal condition
 * ScanToken returns T_END until ResetScanner clears it.
 */
#include "scanner.h"

#include "keyword_table.h"
#include "number_text.h"
#include "terminals.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tovan51v2 {

// Bytes that arrived before an error are handed over first; -1 comes only from a call that got
// none.
long FileInput::read(char *buffer, std::size_t size)
{
    const std::size_t n = std::fread(buffer, 1, size, file_);
    if (n == 0 && std::ferror(file_))
        return -1;
    return static_cast<long>(n);
}

bool FileInput::rewind()
{
    // A successful fseek clears the end-of-file mark but not the error mark, which would make read
    // report -1 at the next plain end of file.
    std::clearerr(file_);
    return std::fseek(file_, 0, SEEK_SET) == 0;
}

long TextInput::read(char *buffer, std::size_t size)
{
    const std::size_t n = std::min(size, text_.size() - pos_);
    std::memcpy(buffer, text_.data() + pos_, n);
    pos_ += n;
    return static_cast<long>(n);
}

const char *scannerFatalMessage(ScannerFatal fatal)
{
    switch (fatal) {
    case ScannerFatal::None: return "";
    case ScannerFatal::TableError: return "L0028: internal error of the scanner";
    case ScannerFatal::BufferOverflow: return "L0029: input buffer overflow, a token is longer than 510 characters";
    case ScannerFatal::EndSeenTwice: return "L0030: end of file seen twice";
    case ScannerFatal::ReadFailed: return "L0048: reading the source failed";
    }
    return "";
}

namespace {

constexpr int EndOfInput = -1;

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isNameChar(char c) { return isLetter(c) || isDecimalDigit(c); }
// Must hold the same set as isNameChar; otherwise a name could end at a different place depending
// on how much of it is in the buffer.
constexpr auto kNameChars = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || (c >= '0' && c <= '9');
    return table;
}();
bool isBinaryDigit(char c) { return c == '0' || c == '1'; }
bool isDigit(char c) { return isDecimalDigit(c); }
bool isHex(char c) { return isHexDigit(c); }

}  // namespace

// Leaves the input's own position alone, so a second pass needs the input rewound as well.
void Scanner::ResetScanner()
{
    start_ = end_ = 0;
    atEnd_ = false;
    endsDelivered_ = 0;
    line_ = 0;
    fatal_ = ScannerFatal::None;
    value_ = TokenValue{};
    clearLexeme();
}

void Scanner::fail(ScannerFatal fatal)
{
    if (fatal_ != ScannerFatal::None)
        return;
    fatal_ = fatal;
    std::fprintf(stderr, "%s\n", scannerFatalMessage(fatal));
}

// The byte at offset from the token start, reading more input when needed;
// EndOfInput at the end, after a read error or when the token outgrows
// the buffer (the last two stop the scanner).
int Scanner::refill(std::size_t offset)
{
    if (fatal_ != ScannerFatal::None)
        return EndOfInput;
    while (start_ + offset >= end_) {
        if (atEnd_ || input_ == nullptr)
            return EndOfInput;
        if (offset > MaxTokenLength) {
            fail(ScannerFatal::BufferOverflow);
            return EndOfInput;
        }
        if (start_ > 0) {
            // The last terminal's bytes lie before start_ and are about to be overwritten, so they
            // are copied out first.
            keepLexeme();
            std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
            end_ -= start_;
            start_ = 0;
        }
        // Here offset is at most 510 and end_ is not above it, so room is at least 1; a request
        // for 0 bytes would look like the end of the input.
        const std::size_t room = (MaxTokenLength + 1) - end_;
        const long n = input_->read(buffer_.data() + end_, std::min<std::size_t>(room, 512));
        if (n < 0) {
            fail(ScannerFatal::ReadFailed);
            return EndOfInput;
        }
        if (n == 0)
            atEnd_ = true;
        end_ += static_cast<std::size_t>(n);
    }
    return static_cast<unsigned char>(buffer_[start_ + offset]);
}

// Only indexes change, so a view of the token's bytes stays valid until refill next moves the
// buffer.
void Scanner::consume(std::size_t count)
{
    lexemeAt_ = start_;
    lexemeLength_ = count;
    lexemeInBuffer_ = true;
    start_ += count;
}

// A number out of range is still returned as T_NUMBER and marked by its type: a converted value of
// 0x12345 is kept as 0x2345 with type 0x200. The digits may point into the buffer, since nothing
// here reads more input.
int Scanner::finishNumber(std::size_t length, std::string_view digits, int base)
{
    const auto converted = convertDigits(digits, base);
    const std::uint32_t v = converted ? converted->value : 0;
    const bool valid = converted && !converted->overflow && v <= 0xFFFF;
    value_.value = static_cast<int>(v & 0xFFFF);
    value_.type = valid ? 2 : 0x200;
    consume(length);
    value_.text.assign(lexeme().substr(0, MaxTextLength));
    return T_NUMBER;
}

// Names, register names, numbers and bit selectors: the longest of the
// rules that match here, the earlier rule on equal lengths.
int Scanner::scanWord(int c)
{
    const char first = static_cast<char>(c);
    // A name that ends inside the buffer is taken there at once, on the same
    // terms as the name rule below.
    if (isLetter(first) && first != 'x' && first != 'X' && fatal_ == ScannerFatal::None) {
        const char *const at = buffer_.data() + start_;
        const std::size_t held = end_ - start_;
        std::size_t n = 1;
        while (n < held && kNameChars[static_cast<unsigned char>(at[n])])
            ++n;
        // The test n < held comes first: it shows that the name really ends here and not just the
        // bytes read so far, and that at[1] exists.
        if (n < held && at[n] != '.' && !((first == 'r' || first == 'R') && isDecimalDigit(at[1]))) {
            consume(n);
            value_.text.assign(lexeme().substr(0, MaxTextLength));
            return LookupKeyword(value_.text);
        }
    }
    // So is a number: decimal digits alone, or hex digits and an H, with no
    // bit selector after it. No other rule matches as much of it.
    if (isDecimalDigit(first) && fatal_ == ScannerFatal::None) {
        const char *const at = buffer_.data() + start_;
        const std::size_t held = end_ - start_;
        std::size_t dec = 1;
        while (dec < held && isDecimalDigit(at[dec]))
            ++dec;
        std::size_t hex = dec;
        while (hex < held && isHexDigit(at[hex]))
            ++hex;
        // The byte after the H must be in the buffer too, because a dot there may begin a bit
        // selector: 12H.3 goes on to the full rules.
        if (hex + 1 < held && (at[hex] == 'h' || at[hex] == 'H') && at[hex + 1] != '.')
            return finishNumber(hex + 1, std::string_view(at, hex), 16);
        // Equal lengths also rule out a following B, which is a hex digit: 101B gives dec 3 and
        // hex 4 and is left to the binary rule below.
        if (hex == dec && dec < held && at[dec] != 'h' && at[dec] != 'H' && at[dec] != '.' && at[dec] != 'x' &&
            at[dec] != 'X')
            return finishNumber(dec, std::string_view(at, dec), 10);
    }
    const bool mayBeRegister = (first == 'r' || first == 'R') && peek(1) >= '0' && peek(1) <= '9';
    const std::size_t nameLen = isLetter(first) ? 1 + run(1, [](char c) { return isNameChar(c); }) : 0;
    // Most words are names: a letter other than x (which may begin a
    // number), not a register, not followed by a bit selector matches the
    // name rule alone.
    if (nameLen > 0 && first != 'x' && first != 'X' && !mayBeRegister && peek(nameLen) != '.') {
        if (fatal_ != ScannerFatal::None)
            return T_END;
        consume(nameLen);
        value_.text.assign(lexeme().substr(0, MaxTextLength));
        return LookupKeyword(value_.text);
    }
    const std::size_t decLen = isDecimalDigit(first) ? run(0, [](char c) { return isDigit(c); }) : 0;

    std::size_t hexPrefixLen = 0;
    std::size_t hexPrefixSkip = 0;
    {
        // The 0 is optional: 0x1F and x1F both give 0x1F. With no hex digit after the x this rule
        // does not match, and 0xg becomes the number 0 and then the word xg.
        std::size_t i = first == '0' ? 1 : 0;
        const int x = peek(i);
        if (x == 'x' || x == 'X') {
            const std::size_t digits = run(i + 1, [](char c) { return isHex(c); });
            if (digits > 0) {
                hexPrefixSkip = i + 1;
                hexPrefixLen = i + 1 + digits;
            }
        }
    }
    std::size_t hexSuffixLen = 0;
    if (isDecimalDigit(first)) {
        const std::size_t digits = run(0, [](char c) { return isHex(c); });
        const int h = peek(digits);
        if (h == 'h' || h == 'H')
            hexSuffixLen = digits + 1;
    }
    std::size_t binLen = 0;
    if (isBinaryDigit(first)) {
        const std::size_t digits = run(0, [](char c) { return isBinaryDigit(c); });
        const int b = peek(digits);
        if (b == 'b' || b == 'B')
            binLen = digits + 1;
    }
    std::size_t regLen = 0;
    if ((first == 'r' || first == 'R') && peek(1) != EndOfInput && isDecimalDigit(static_cast<char>(peek(1))))
        regLen = 2;

    // Digits after the dot are required: P1.3 has a name of 2 characters and a selector of 4. A
    // plain decimal is not among the atoms, so 12.3 is no selector.
    std::size_t bitselLen = 0;
    for (std::size_t atom : {nameLen, hexPrefixLen, hexSuffixLen, binLen}) {
        if (atom == 0 || peek(atom) != '.')
            continue;
        const std::size_t digits = run(atom + 1, [](char c) { return isDigit(c); });
        if (digits > 0)
            bitselLen = std::max(bitselLen, atom + 1 + digits);
    }
    // After an overflow or a read error the lengths above may be cut short, so no token is taken
    // from them.
    if (fatal_ != ScannerFatal::None)
        return T_END;

    // Rules in their order of priority.
    enum Rule { Reg, BitSel, HexPrefix, HexSuffix, Binary, Decimal, Name };
    // In the order of Rule, since the winner's index is used as the rule. The strict comparison
    // below keeps the earlier rule on a tie: R1 is a register and x1F a number, while R10 is a
    // name by its 3 characters.
    const std::size_t lengths[] = {regLen, bitselLen, hexPrefixLen, hexSuffixLen, binLen, decLen, nameLen};
    int best = -1;
    for (int r = 0; r < 7; ++r)
        if (lengths[r] > 0 && (best < 0 || lengths[r] > lengths[best]))
            best = r;
    if (best < 0) {
        fail(ScannerFatal::TableError);
        return T_END;
    }
    const std::size_t length = lengths[best];
    // The buffer keeps the token's bytes until the next look past it.
    const std::string_view text(buffer_.data() + start_, length);
    switch (best) {
    case Reg:
        if (text[1] <= '7') {
            consume(length);
            value_.text.assign(lexeme());
            value_.value = text[1] - '0';
            return T_REG;
        }
        break;  // R8 and R9 are names
    case BitSel:
        consume(length);
        value_.text.assign(lexeme().substr(0, MaxTextLength));
        return T_BITSEL;
    case HexPrefix: return finishNumber(length, text.substr(hexPrefixSkip), 16);
    case HexSuffix: return finishNumber(length, text.substr(0, length - 1), 16);
    case Binary: return finishNumber(length, text.substr(0, length - 1), 2);
    case Decimal: return finishNumber(length, text, 10);
    default: break;
    }
    consume(length);
    value_.text.assign(lexeme().substr(0, MaxTextLength));
    return LookupKeyword(value_.text);
}

int Scanner::ScanToken()
{
    for (;;) {
        const int c = peek(0);
        if (c == EndOfInput) {
            clearLexeme();
            // The first end is an ordinary T_END; asking again without a reset is an error. Ends
            // that come from a fatal condition are not counted.
            if (fatal_ == ScannerFatal::None && ++endsDelivered_ > 1)
                fail(ScannerFatal::EndSeenTwice);
            return T_END;
        }
        if (c == ' ' || c == '\t') {
            skip(1);
            continue;
        }
        if (c == '\n' || (c == '\r' && peek(1) != '\n')) {
            ++line_;  // LF, or a lone CR
            skip(1);
            continue;
        }
        if (c == '\r') {
            skip(1);
            continue;
        }
        if (c == ';') {
            // To the line's end, a buffer at a time.
            while (fatal_ == ScannerFatal::None) {
                const char *const from = buffer_.data() + start_;
                const char *const stop = buffer_.data() + end_;
                // The first CR or LF: a CR is looked for only before the LF.
                const void *lf = std::memchr(from, '\n', static_cast<std::size_t>(stop - from));
                const char *p = lf ? static_cast<const char *>(lf) : stop;
                if (const void *cr = std::memchr(from, '\r', static_cast<std::size_t>(p - from)))
                    p = static_cast<const char *>(cr);
                // Moving start_ along with the search means that each refill asks for offset 0
                // only, so a comment may be longer than the buffer. The line end is left in place
                // for the outer loop to count.
                start_ = static_cast<std::size_t>(p - buffer_.data());
                if (p < stop || peek(0) == EndOfInput)
                    break;
            }
            continue;
        }
        value_.line = line_;
        if (c == '"') {
            std::size_t i = 1;
            int d;
            while ((d = peek(i)) != EndOfInput && d != '"' && d != '\n' && d != '\r')
                ++i;
            if (fatal_ != ScannerFatal::None)
                return T_END;
            // A string must close on its own line; for "ab" i ends at 3, so 4 bytes are taken and
            // 2 kept. Otherwise the opening quote alone is returned as a character further down.
            if (d == '"') {
                consume(i + 1);
                value_.string.assign(lexeme().substr(1, i - 1));
                return T_STRING;
            }
        } else if (c == '\'') {
            const int d = peek(1);
            // One byte other than a line end may stand between the quotes, even a quote: ''' gives
            // 39. The tests run left to right, so nothing past a line end is looked at.
            if (d != EndOfInput && d != '\n' && d != '\r' && peek(2) == '\'') {
                consume(3);
                value_.text.assign(lexeme());
                value_.value = d;
                value_.type = 2;
                return T_NUMBER;
            }
        } else if (isNameChar(static_cast<char>(c))) {
            return scanWord(c);
        } else if (c == '=' || c == '>' || c == '<' || c == '!' || c == '&' || c == '|') {
            static constexpr struct {
                char a, b;
                int terminal;
            } pairs[] = {{'=', '=', T_EQ},  {'>', '=', T_GE}, {'<', '=', T_LE},     {'!', '=', T_NE},
                         {'&', '&', T_AND}, {'|', '|', T_OR}, {'<', '<', T_SHL_OP}, {'>', '>', T_SHR_OP}};
            for (const auto &p : pairs) {
                if (c == p.a && peek(1) == p.b) {
                    consume(2);
                    return p.terminal;
                }
            }
        }
        if (fatal_ != ScannerFatal::None)
            return T_END;
        consume(1);
        // The end of the input is returned as 0, so a NUL byte needs a terminal of its own.
        return c == 0 ? T_NUL : c;
    }
}

}  // namespace tovan51v2
