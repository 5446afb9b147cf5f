#include "scanner.h"

#include "messages.h"
#include "source_text.h"
#include "toolchain/common/error_codes.h"

#include <algorithm>
#include <cstring>

namespace mendle_core {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool startsWith(std::string_view text, std::size_t at, std::string_view word)
{
    return text.substr(at, word.size()) == word;
}

using messages::kLineTooLong;
using messages::kUnfinishedString;

}  // namespace

Scanner::Scanner(SourceText &source, std::string fileName, const ScanSettings &settings, ScanShared &shared,
                 ScannerHost &host, std::size_t window)
    : source_(source),
      window_(std::max<std::size_t>(window, 1)),
      fileName_(std::move(fileName)),
      settings_(settings),
      shared_(shared),
      host_(host)
{
    capacity_ = std::max<std::size_t>(std::min(window_, source.size()), 1);
    buffer_ = std::make_unique_for_overwrite<char[]>(capacity_);
    text_ = std::string_view(buffer_.get(), 0);
}

// Makes sure the window holds the line being scanned up to its newline:
// every rule looks no further. False at the end of the text.
bool Scanner::lineAhead()
{
    if (lineKnown_ && pos_ <= lineEnd_)
        return true;
    lineKnown_ = false;
    searchedTo_ = std::max(searchedTo_, pos_);
    for (;;) {
        const std::size_t size = text_.size();
        if (searchedTo_ < size) {
            if (const void *nl = std::memchr(buffer_.get() + searchedTo_, '\n', size - searchedTo_)) {
                lineEnd_ = static_cast<std::size_t>(static_cast<const char *>(nl) - buffer_.get());
                searchedTo_ = lineEnd_ + 1;
                lineKnown_ = true;
                return true;
            }
            searchedTo_ = size;
        }
        if (sourceEnded_)
            return false;
        makeRoom();
        const std::size_t held = text_.size();
        const std::size_t got = source_.take(buffer_.get() + held, capacity_ - held);
        if (got == 0)
            sourceEnded_ = true;
        text_ = std::string_view(buffer_.get(), held + got);
    }
}

// Room to read on: the text before the line being scanned (and the token
// handed out last) goes once released; a line that does not fit gets a
// window twice as large.
void Scanner::makeRoom()
{
    const std::size_t size = text_.size();
    if (releasable_) {
        outgrown_.clear();
        // One byte before the line stays: it tells a line start.
        std::size_t keep = pos_ > 0 ? pos_ - 1 : 0;
        if (current_.data() >= buffer_.get() && current_.data() < buffer_.get() + size)
            keep = std::min(keep, static_cast<std::size_t>(current_.data() - buffer_.get()));
        if (keep > 0 && capacity_ - size < window_ / 2 + 1) {
            moveTo(nullptr, capacity_, keep);
            if (text_.size() < capacity_)
                return;
        }
    }
    if (text_.size() == capacity_) {
        const std::size_t capacity = std::max(capacity_ * 2, window_);
        moveTo(std::make_unique_for_overwrite<char[]>(capacity), capacity, 0);
    }
}

// The window's text from `from` on moves to the start of a new window of
// that capacity, or of this one (fresh empty); every position follows it.
void Scanner::moveTo(std::unique_ptr<char[]> fresh, std::size_t capacity, std::size_t from)
{
    char *const old = buffer_.get();
    char *const target = fresh ? fresh.get() : old;
    const std::size_t size = text_.size() - from;
    std::memmove(target, old + from, size);
    if (current_.data() >= old + from && current_.data() < old + text_.size())
        current_ = std::string_view(target + (current_.data() - old - from), current_.size());
    if (fresh) {
        // Tokens handed out may still view the old window.
        if (!releasable_)
            outgrown_.push_back(std::move(buffer_));
        buffer_ = std::move(fresh);
        capacity_ = capacity;
    }
    text_ = std::string_view(buffer_.get(), size);
    pos_ -= from;
    searchedTo_ -= from;
    commentStart_ = commentStart_ >= from ? commentStart_ - from : 0;
}

Token Scanner::next()
{
    // One token object all the way: the scanning steps build it in place.
    bool produced = false;
    Token token = step(produced);
    while (!produced)
        token = step(produced);
    return token;
}

Token Scanner::step(bool &produced)
{
    produced = true;
    if (status_ != 0)
        return Token{TokenKind::Fatal, {}, line_};
    if (!lineAhead()) {
        if (source_.failed())
            return fail(toolchain::ERR_FILE_NOT_FOUND, toolchain::ErrorCodeText(toolchain::ERR_FILE_NOT_FOUND),
                        std::nullopt);
        current_ = {};
        return Token{TokenKind::EndOfFile, {}, line_};
    }
    produced = false;
    switch (state_) {
    case State::Normal: return scanNormal(produced);
    case State::LineComment: return scanLineComment(produced);
    default: return scanBlockComment(produced);
    }
}

// Every token handed out is made here or by a directive, a run of text or
// a failure, which note it as the current one where its text is at hand.
Token Scanner::make(TokenKind kind, std::size_t start, std::size_t length, int line)
{
    const std::string_view text = text_.substr(start, length);
    current_ = text;
    currentCount_ = 1;
    releasable_ = false;
    return Token{kind, text, line};
}

Token Scanner::fail(int code, std::string_view message, std::optional<std::string_view> token)
{
    host_.scanError(*this, line_, token, message);
    status_ = code;
    current_ = {};
    currentCount_ = 1;
    releasable_ = false;
    return Token{TokenKind::Fatal, {}, line_};
}

std::size_t Scanner::wordEnd(std::size_t from) const
{
    const char *const text = text_.data();
    const std::size_t size = text_.size();
    while (from < size && isWordChar(text[from]))
        ++from;
    return from;
}

// The directive rules, which all begin at a line start with optional blanks
// and a '#'. Words are lower case; each must be followed as the rules say,
// or the line is plain text.
Scanner::Directive Scanner::matchDirective(std::size_t start) const
{
    const std::size_t n = text_.size();
    std::size_t p = start;
    while (p < n && isBlank(text_[p]))
        ++p;
    if (p >= n || text_[p] != '#')
        return {};
    ++p;
    auto blanksFrom = [&](std::size_t q) {
        std::size_t r = q;
        while (r < n && isBlank(text_[r]))
            ++r;
        return r;
    };
    auto ended = [&](std::size_t q) { return q < n && (isBlank(text_[q]) || text_[q] == '\n'); };

    if (startsWith(text_, p, "include")) {
        std::size_t q = p + 7;
        std::size_t r = blanksFrom(q);
        if (r == q || r >= n)
            return {};
        char open = text_[r];
        char close = open == '"' ? '"' : open == '<' ? '>' : '\0';
        if (close == '\0')
            return {};
        std::size_t s = r + 1;
        while (s < n && text_[s] != close && text_[s] != '\n')
            ++s;
        if (s >= n || text_[s] != close)
            return {};
        return {TokenKind::Include, s + 1 - start, text_.substr(r, s + 1 - r), false};
    }

    if (startsWith(text_, p, "else") && ended(p + 4))
        return {TokenKind::Else, p + 5 - start, text_.substr(start, p + 5 - start), text_[p + 4] == '\n'};
    if (startsWith(text_, p, "endif") && ended(p + 5))
        return {TokenKind::Endif, p + 6 - start, text_.substr(start, p + 6 - start), text_[p + 5] == '\n'};

    static constexpr struct {
        std::string_view word;
        TokenKind kind;
    } named[] = {{"ifdef", TokenKind::Ifdef},
                 {"ifndef", TokenKind::Ifndef},
                 {"undefine", TokenKind::Undefine},
                 {"elseif", TokenKind::Elseif},
                 {"define", TokenKind::Define}};
    for (const auto &entry : named) {
        if (!startsWith(text_, p, entry.word))
            continue;
        std::size_t q = p + entry.word.size();
        std::size_t nameStart = blanksFrom(q);
        if (nameStart == q)
            return {};
        std::size_t nameEnd = wordEnd(nameStart);
        if (nameEnd == nameStart)
            return {};
        if (entry.kind == TokenKind::Define && nameEnd < n && text_[nameEnd] == '(') {
            // #define NAME(a,b,...) followed by one blank or tab
            std::size_t r = nameEnd + 1;
            for (;;) {
                std::size_t e = wordEnd(r);
                if (e == r)
                    return {};
                r = e;
                if (r < n && text_[r] == ',') {
                    ++r;
                    continue;
                }
                break;
            }
            if (r + 1 >= n || text_[r] != ')' || !isBlank(text_[r + 1]))
                return {};
            return {TokenKind::DefineWithParameters, r + 2 - start, text_.substr(start, r + 2 - start), false};
        }
        if (!ended(nameEnd))
            return {};
        bool newline = text_[nameEnd] == '\n';
        TokenKind kind = entry.kind;
        if (kind == TokenKind::Define && newline)
            kind = TokenKind::DefineEmpty;
        std::size_t textLength = nameEnd - nameStart + (newline ? 1 : 0);
        return {kind, nameEnd + 1 - start, text_.substr(nameStart, textLength), newline};
    }
    return {};
}

Token Scanner::scanNormal(bool &produced)
{
    const std::size_t n = text_.size();
    const std::size_t start = pos_;
    const bool lineStart = start == 0 || text_[start - 1] == '\n';
    const char c = text_[start];
    const int line = line_;
    produced = true;

    auto plain = [&](std::size_t length) {
        shared_.callExpected = false;
        pos_ = start + length;
        return make(TokenKind::Char, start, length, line);
    };
    // The comment's text is scanned in its own state; the mid-line flag
    // says whether other text came before it on its line.
    auto enterComment = [&](State state, std::size_t length) {
        shared_.midLine = !lineStart;
        commentStart_ = start;
        firstPiece_ = true;
        pos_ = start + length;
        state_ = state;
        produced = false;
        return Token{};
    };

    if (c == '\n') {
        pos_ = start + 1;
        ++line_;
        shared_.callExpected = false;
        if (shared_.inDefinition) {
            shared_.inDefinition = false;
            return make(TokenKind::EndOfDefinition, start, 1, line);
        }
        if (settings_.keepComments || shared_.midLine)
            return make(TokenKind::Newline, start, 1, line);
        // The line began with a comment that was dropped: it goes whole.
        shared_.midLine = true;
        produced = false;
        return {};
    }

    if (lineStart && (c == '#' || isBlank(c))) {
        Directive d = matchDirective(start);
        if (d.length > 0) {
            if (tooLong(d.length))
                return fail(toolchain::ERR_LINE_TOO_LONG, kLineTooLong, std::nullopt);
            pos_ = start + d.length;
            if (d.tookNewline)
                ++line_;
            shared_.callExpected = false;
            if (d.kind == TokenKind::Define || d.kind == TokenKind::DefineWithParameters)
                shared_.inDefinition = true;
            current_ = d.text;
            currentCount_ = 1;
            releasable_ = false;
            return Token{d.kind, d.text, line};
        }
    }

    // Text that no rule below treats specially (names of no macro, blanks,
    // other characters) goes out as one run, which counts as the tokens it
    // stands for; at a line start, a '#' that began no directive stays
    // alone.
    if (!(lineStart && c == '#') && !shared_.inDefinition && !shared_.callExpected && callLevels_.empty()) {
        int count = 0;
        const std::size_t end = plainRunEnd(start, count);
        if (count > 1) {
            pos_ = end;
            Token token = make(TokenKind::Char, start, end - start, line);
            token.count = count;
            currentCount_ = count;
            return token;
        }
    }

    if (isBlank(c)) {
        std::size_t e = start;
        while (e < n && isBlank(text_[e]))
            ++e;
        if (tooLong(e - start))
            return fail(toolchain::ERR_LINE_TOO_LONG, kLineTooLong, std::nullopt);
        pos_ = e;
        if (shared_.inDefinition) {
            produced = false;
            return {};
        }
        return make(TokenKind::Blank, start, e - start, line);
    }

    if (isWordChar(c)) {
        std::size_t e = wordEnd(start);
        if (tooLong(e - start))
            return fail(toolchain::ERR_LINE_TOO_LONG, kLineTooLong, std::nullopt);
        pos_ = e;
        Token token = make(TokenKind::Name, start, e - start, line);
        int parameters = host_.macroParameters(token.text);
        token.isMacro = parameters >= 0;
        shared_.callExpected = shared_.inDefinition || parameters > 0;
        token.opensCall = shared_.callExpected;
        return token;
    }

    switch (c) {
    case '"': {
        // A string, or one that reaches the end of its line unclosed; a
        // backslash takes the next character with it.
        std::size_t p = start + 1;
        while (p < n) {
            char d = text_[p];
            if (d == '"' || d == '\n')
                break;
            if (d == '\\') {
                if (p + 1 < n && text_[p + 1] != '\n') {
                    p += 2;
                    continue;
                }
                return plain(1);
            }
            ++p;
        }
        if (p >= n)
            return plain(1);
        std::size_t length = p + 1 - start;
        if (tooLong(length))
            return fail(toolchain::ERR_LINE_TOO_LONG, kLineTooLong, std::nullopt);
        shared_.callExpected = false;
        pos_ = p + 1;
        if (text_[p] == '\n') {
            host_.scanError(*this, line, text_.substr(start, length - 1), kUnfinishedString);
            ++line_;
        }
        return make(TokenKind::Name, start, length, line);
    }
    case '\'':
        if (start + 2 < n && text_[start + 1] != '\n' && text_[start + 2] == '\'') {
            shared_.callExpected = false;
            pos_ = start + 3;
            return make(TokenKind::Name, start, 3, line);
        }
        return plain(1);
    case ';':
        if (!settings_.assemblyComments)
            return plain(1);
        return enterComment(State::LineComment, 1);
    case '/':
        if (start + 1 < n && text_[start + 1] == '*') {
            if (!settings_.cComments)
                return plain(2);
            shared_.callExpected = false;
            return enterComment(State::BlockComment, 2);
        }
        if (start + 1 < n && text_[start + 1] == '/') {
            if (!settings_.cComments)
                return plain(2);
            return enterComment(State::LineComment, 2);
        }
        return plain(1);
    case '(':
        if (shared_.callExpected) {
            shared_.callExpected = false;
            if (callLevels_.size() >= kCallLevels) {
                current_ = text_.substr(start, 1);
                return fail(toolchain::ERR_FUNC_DEPTH, toolchain::ErrorCodeText(toolchain::ERR_FUNC_DEPTH), current_);
            }
            callLevels_.push_back(1);
            pos_ = start + 1;
            return make(TokenKind::OpenCall, start, 1, line);
        }
        if (!callLevels_.empty())
            ++callLevels_.back();
        return plain(1);
    case ')':
        if (!callLevels_.empty() && --callLevels_.back() == 0) {
            callLevels_.pop_back();
            shared_.callExpected = false;
            pos_ = start + 1;
            return make(TokenKind::CloseCall, start, 1, line);
        }
        return plain(1);
    case ',':
        if (!callLevels_.empty()) {
            shared_.callExpected = false;
            pos_ = start + 1;
            return make(TokenKind::Comma, start, 1, line);
        }
        return plain(1);
    case '\\': {
        std::size_t p = start + 1;
        while (p < n && isBlank(text_[p]))
            ++p;
        if (p < n && text_[p] == '\n') {
            if (tooLong(p + 1 - start))
                return fail(toolchain::ERR_LINE_TOO_LONG, kLineTooLong, std::nullopt);
            shared_.callExpected = false;
            pos_ = p + 1;
            ++line_;
            if (shared_.inDefinition)
                host_.continuationInDefinition(line);
            produced = false;
            return {};
        }
        return plain(1);
    }
    default: return plain(1);
    }
}

// Where a run of plain tokens from start ends, and how many it holds: it
// stops before a macro name, a token too long, a line end and the
// characters that may begin a string, a comment or a continuation.
std::size_t Scanner::plainRunEnd(std::size_t start, int &count) const
{
    const std::size_t n = text_.size();
    std::size_t p = start;
    while (p < n) {
        const char c = text_[p];
        std::size_t e = p + 1;
        if (isWordChar(c)) {
            e = wordEnd(p);
            if (tooLong(e - p) || host_.macroParameters(text_.substr(p, e - p)) >= 0)
                break;
        } else if (isBlank(c)) {
            while (e < n && isBlank(text_[e]))
                ++e;
            if (tooLong(e - p))
                break;
        } else if (c == '\n' || c == '"' || c == '\'' || c == ';' || c == '/' || c == '\\') {
            break;
        }
        p = e;
        ++count;
    }
    return p;
}

// The rest of a "//" or ";" line, its newline included, is one comment.
Token Scanner::scanLineComment(bool &produced)
{
    const std::size_t n = text_.size();
    const std::size_t nl = text_.find('\n', pos_);
    const std::size_t end = nl == std::string_view::npos ? n : nl + 1;
    if (tooLong(end - pos_))
        return fail(toolchain::ERR_LINE_TOO_LONG, kLineTooLong, std::nullopt);
    const int line = line_;
    const std::size_t start = commentStart_;
    pos_ = end;
    state_ = State::Normal;
    if (nl == std::string_view::npos) {
        produced = false;  // no newline left: only the end of the file follows
        return {};
    }
    ++line_;
    produced = true;
    if (shared_.inDefinition) {
        shared_.inDefinition = false;
        if (settings_.keepComments)
            return make(TokenKind::CommentEndOfDefinition, start, end - start, line);
        return make(TokenKind::EndOfDefinition, nl, 1, line);
    }
    if (settings_.keepComments)
        return make(TokenKind::Comment, start, end - start, line);
    if (shared_.midLine)
        return make(TokenKind::Newline, nl, 1, line);
    shared_.midLine = true;
    produced = false;
    return {};
}

// A block comment comes in pieces: runs of text, each ended by a '*' or a
// newline, runs of '*', and the closing "*/".
Token Scanner::scanBlockComment(bool &produced)
{
    const std::size_t n = text_.size();
    const std::size_t start = pos_;
    std::size_t p = start;
    bool closes = false;
    if (text_[p] == '*') {
        while (p < n && text_[p] == '*')
            ++p;
        if (p < n && text_[p] == '/') {
            ++p;
            closes = true;
        } else {
            while (p < n && text_[p] != '*' && text_[p] != '/' && text_[p] != '\n')
                ++p;
        }
    } else {
        while (p < n && text_[p] != '*' && text_[p] != '\n')
            ++p;
    }
    const bool newline = !closes && p < n && text_[p] == '\n';
    if (newline)
        ++p;
    if (tooLong(p - start))
        return fail(toolchain::ERR_LINE_TOO_LONG, kLineTooLong, std::nullopt);
    const int line = line_;
    const std::size_t from = firstPiece_ ? commentStart_ : start;
    firstPiece_ = false;
    pos_ = p;
    if (newline)
        ++line_;
    if (closes)
        state_ = State::Normal;
    if (!settings_.keepComments) {
        produced = false;
        return {};
    }
    produced = true;
    return make(TokenKind::Comment, from, p - from, line);
}

}  // namespace mendle_core
