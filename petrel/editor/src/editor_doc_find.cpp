/*
 * Searches the document for plain text one line at a time, so a match stays within a line. Both
 * searches rest on matchInLine, which knows only the columns of a single line and leaves the order
 * of the lines to its caller. Find goes once around the document from a start position and wraps
 * at its ends, while FindAll scans from top to bottom. Both are const and only report positions.
 */
#include "petrel/editor/editor_doc.h"

#include "petrel/editor/editor_message.h"

#include <cctype>

namespace petrel {

namespace {

// std::toupper is undefined for negative values other than EOF, and a plain char above 0x7F may be
// negative, hence the inner cast.
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool isWordGap(char c) { return c == ' ' || c == '\t'; }

// Where the text matches in the line, starting within [from, to): the first
// such place, or the last one. A whole word stands between the line's ends,
// blanks and tabs.
std::optional<int> matchInLine(std::string_view line, std::string_view text, bool matchCase, bool wholeWords, int from,
                               int to, bool last)
{
    const int size = static_cast<int>(text.size());
    // Caps the starts so that the text still fits: a line of 10 characters and a text of 3 give 8,
    // so 7 is the last start. This also cuts kLineEnd down to the line, and a text longer than the
    // line leaves no start.
    to = std::min(to, static_cast<int>(line.size()) - size + 1);
    std::optional<int> found;
    for (int start = std::max(from, 0); start < to; ++start) {
        bool equal = true;
        for (int i = 0; i < size && equal; ++i)
            equal = matchCase ? line[start + i] == text[i] : upper(line[start + i]) == upper(text[i]);
        if (!equal)
            continue;
        if (wholeWords) {
            const bool before = start == 0 || isWordGap(line[start - 1]);
            const bool after = start + size == static_cast<int>(line.size()) || isWordGap(line[start + size]);
            if (!before || !after)
                continue;
        }
        // A backward search lets the loop run on, so that later matches replace this one.
        found = start;
        if (!last)
            break;
    }
    return found;
}

}  // namespace

std::optional<TextPosition> CEditorDoc::Find(TextPosition from, std::string_view text, bool matchCase, bool wholeWords,
                                             bool forward, bool showMessage) const
{
    if (!text.empty()) {
        from = clamped(from);
        const int lines = GetLineCount();
        auto search = [&](int line, int startFrom, int startTo) -> std::optional<TextPosition> {
            const std::optional<int> column =
                matchInLine(GetLine(line), text, matchCase, wholeWords, startFrom, startTo, !forward);
            if (!column)
                return std::nullopt;
            return TextPosition{*column, line};
        };
        constexpr int kLineEnd = 0x7FFFFFFF;
        // The caret's side of the start line, every other line, then the start
        // line's other side.
        std::optional<TextPosition> found =
            forward ? search(from.line, from.column, kLineEnd) : search(from.line, 0, from.column);
        for (int step = 1; !found && step < lines; ++step) {
            const int line = forward ? (from.line + step) % lines : (from.line - step + lines) % lines;
            found = search(line, 0, kLineEnd);
        }
        // A match that starts exactly at from.column is among the first places tried going
        // forward, but going backward it turns up only here, after the other lines.
        if (!found)
            found = forward ? search(from.line, 0, from.column) : search(from.line, from.column, kLineEnd);
        if (found)
            return found;
    }
    if (showMessage)
        showEditorMessage("Unable to find: " + std::string(text));
    return std::nullopt;
}

std::vector<TextPosition> CEditorDoc::FindAll(std::string_view text, bool matchCase, bool wholeWords) const
{
    std::vector<TextPosition> found;
    // An empty text could match without moving from forward, and the inner loop would not end.
    if (text.empty())
        return found;
    constexpr int kLineEnd = 0x7FFFFFFF;
    for (int line = 0; line < GetLineCount(); ++line) {
        const std::string_view content = GetLine(line);
        for (int from = 0;;) {
            const std::optional<int> column = matchInLine(content, text, matchCase, wholeWords, from, kLineEnd, false);
            if (!column)
                break;
            found.push_back({*column, line});
            // Going on behind the match keeps matches from overlapping: "aa" in "aaaa" is found at
            // columns 0 and 2.
            from = *column + static_cast<int>(text.size());
        }
    }
    return found;
}

}  // namespace petrel
