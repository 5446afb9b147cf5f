#pragma once
// Syntax colouring of one line of text: comments (to the line's end, or
// between a start and an end that may span lines), double- and
// single-quoted text, and words that are keywords. A word is a run of
// letters, digits, "_" and the section's extra word characters.

#include "plover51/editor/editor_settings.h"
#include "plover51/editor/keyword_table.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace plover51 {

enum SyntaxStyle : std::uint8_t { DefaultStyle = 0, CommentStyle = 1, QuoteStyle = 2, SQuoteStyle = 3 };

// The style of keyword colour n: from 4 on, past the editor's own styles
// 32-39.
std::uint8_t KeywordStyle(std::size_t colourIndex);
// The colour index of a keyword style, or -1 for another style.
int KeywordColourOfStyle(int style);

// Where a line starts: outside comments, or inside the comment of the
// first or the second start/end pair.
enum LineState : int { OutsideComment = 0, InsideComment1 = 1, InsideComment2 = 2 };

class SyntaxRules {
public:
    SyntaxRules(const EditorSettings &settings, const KeywordTable &keywords);

    bool colouring() const { return colouring_; }
    // Styles text (one line without its end) into styles (as many bytes);
    // gives the state at the line's end.
    LineState colourLine(std::string_view text, LineState state, std::uint8_t *styles) const;

private:
    struct CommentPair {
        std::string start;
        std::string end;
    };
    bool isWordChar(unsigned char c) const { return wordChars_[c]; }

    bool colouring_;
    std::array<bool, 256> wordChars_{};
    std::array<CommentPair, 2> comments_;
    const KeywordTable *keywords_;
};

}  // namespace plover51
