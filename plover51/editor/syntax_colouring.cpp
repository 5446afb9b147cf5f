/*
 * Turns one line of text into a style byte per character and returns the comment state in which
 * the next line starts. Reading goes from left to right, and a position is tried as a comment,
 * then as quoted text, then as a word, so keywords inside comments and strings keep the
 * surrounding style. Lines have to come in order, each with the state returned for the line
 * before. The two mapping functions number keyword colours around the editor's reserved styles and
 * undo each other.
 */
#include "plover51/editor/syntax_colouring.h"

#include <cctype>
#include <cstring>

namespace plover51 {

namespace {

constexpr std::uint8_t FirstKeywordStyle = 4;
constexpr int FirstReservedStyle = 32;
constexpr int ReservedStyles = 8;

}  // namespace

// Colour 27 gives style 31; colour 28 would land on 32 and moves up to 40. Index 243 gives 255,
// the last that fits the byte.
std::uint8_t KeywordStyle(std::size_t colourIndex)
{
    const std::size_t style = FirstKeywordStyle + colourIndex;
    return static_cast<std::uint8_t>(style < FirstReservedStyle ? style : style + ReservedStyles);
}

int KeywordColourOfStyle(int style)
{
    if (style < FirstKeywordStyle || (style >= FirstReservedStyle && style < FirstReservedStyle + ReservedStyles))
        return -1;
    return style < FirstReservedStyle ? style - FirstKeywordStyle : style - ReservedStyles - FirstKeywordStyle;
}

// Only a pointer to the keyword table is kept, so the table has to outlive the rules.
SyntaxRules::SyntaxRules(const EditorSettings &settings, const KeywordTable &keywords)
    : colouring_(settings.chroma != 0 && keywords.loaded()),
      comments_{CommentPair{settings.commentStart1, settings.commentEnd1},
                CommentPair{settings.commentStart2, settings.commentEnd2}},
      keywords_(&keywords)
{
    for (int c = 0; c < 256; ++c)
        wordChars_[static_cast<std::size_t>(c)] = std::isalnum(c) != 0 || c == '_';
    // The unsigned type matters: a plain char above 127 could be a negative index.
    for (unsigned char c : settings.extraWordChars)
        wordChars_[c] = true;
}

LineState SyntaxRules::colourLine(std::string_view text, LineState state, std::uint8_t *styles) const
{
    const std::size_t n = text.size();
    if (!colouring_) {
        std::memset(styles, DefaultStyle, n);
        return OutsideComment;
    }
    std::size_t i = 0;
    while (i < n) {
        if (state != OutsideComment) {
            const std::string &end = comments_[state - 1].end;
            const std::size_t close = text.find(end, i);
            const std::size_t stop = close == std::string_view::npos ? n : close + end.size();
            std::memset(styles + i, CommentStyle, stop - i);
            i = stop;
            if (close != std::string_view::npos)
                state = OutsideComment;
            continue;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        bool comment = false;
        for (std::size_t k = 0; k < comments_.size() && !comment; ++k) {
            const CommentPair &pair = comments_[k];
            // An empty start would match at every position, so such a pair counts as unused.
            if (pair.start.empty() || text.compare(i, pair.start.size(), pair.start) != 0)
                continue;
            comment = true;
            if (pair.end.empty()) {
                std::memset(styles + i, CommentStyle, n - i);
                i = n;
            } else {
                std::memset(styles + i, CommentStyle, pair.start.size());
                i += pair.start.size();
                state = k == 0 ? InsideComment1 : InsideComment2;
            }
        }
        if (comment)
            continue;
        if (c == '"' || c == '\'') {
            const std::uint8_t style = c == '"' ? QuoteStyle : SQuoteStyle;
            std::size_t j = i + 1;
            // A backslash takes the next character with it, so the middle quote in "a\"b" does not
            // close the text. A backslash at the line's end advances by one only, which keeps j
            // within n.
            while (j < n && static_cast<unsigned char>(text[j]) != c)
                j += text[j] == '\\' && j + 1 < n ? 2 : 1;
            const std::size_t stop = j < n ? j + 1 : n;
            std::memset(styles + i, style, stop - i);
            i = stop;
            continue;
        }
        if (isWordChar(c)) {
            std::size_t j = i + 1;
            while (j < n && isWordChar(static_cast<unsigned char>(text[j])))
                ++j;
            const std::optional<std::size_t> colour = keywords_->find(text.substr(i, j - i));
            std::memset(styles + i, colour ? KeywordStyle(*colour) : std::uint8_t{DefaultStyle}, j - i);
            i = j;
            continue;
        }
        styles[i++] = DefaultStyle;
    }
    return state;
}

}  // namespace plover51
