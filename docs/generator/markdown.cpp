/*
 * Turns Markdown into HTML in two layers: block parsing groups lines into headings, tables, code,
 * quotes, lists and paragraphs, and inline parsing turns their text into HTML and plain text in
 * one pass. Quotes and list items are rebuilt as new lists of lines without their prefix and go
 * through the same block parser again, which is how nesting works. One converter serves the whole
 * page, so ids are counted across all levels and plain text joins the section opened last, however
 * deeply it is nested.
 */
#include "markdown.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>

namespace helpgen {

namespace {

// The text is a view, mostly into the Markdown given to convertMarkdown, so a Line must not
// outlive that text. The number counts from 1 and is carried into nested lists and quotes, so that
// problems name the line of the source.
struct Line {
    std::string_view text;
    int number = 0;
};

bool isBlank(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

int indentOf(std::string_view s)
{
    // A tab moves to the next multiple of 4: a blank and then a tab give 1 + 3 = 4 columns.
    int n = 0;
    for (char c : s) {
        if (c == ' ')
            ++n;
        else if (c == '\t')
            n += 4 - n % 4;
        else
            break;
    }
    return n;
}

// The line without its first `columns` columns of indentation.
std::string_view dropIndent(std::string_view s, int columns)
{
    // A tab is dropped whole even when it reaches past the wanted column: with columns 2, one
    // leading tab goes entirely and n ends at 4.
    int n = 0;
    std::size_t i = 0;
    while (i < s.size() && n < columns && (s[i] == ' ' || s[i] == '\t')) {
        n = s[i] == ' ' ? n + 1 : n + 4 - n % 4;
        ++i;
    }
    return s.substr(i);
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool isPunctuation(char c) { return std::ispunct(static_cast<unsigned char>(c)) != 0; }

// Text after the three backticks is accepted, so the same test finds opening and closing fences; a
// line indented by four or more columns is no fence.
bool isFence(std::string_view line) { return indentOf(line) < 4 && trim(line).starts_with("```"); }

std::optional<int> headingLevel(std::string_view line)
{
    if (indentOf(line) >= 4)
        return std::nullopt;
    line = trim(line);
    int level = 0;
    while (level < static_cast<int>(line.size()) && line[level] == '#')
        ++level;
    // The run of marks must end the line or be followed by a blank: "#5" stays paragraph text,
    // while "##" alone is an empty level-2 heading.
    if (level == 0 || level > 6 || (level < static_cast<int>(line.size()) && line[level] != ' '))
        return std::nullopt;
    return level;
}

bool isQuote(std::string_view line) { return indentOf(line) < 4 && trim(line).starts_with('>'); }

// contentColumn is where the text of the item begins, and later lines must be indented that far to
// belong to it. "  - x" has indent 2, one marker character and one blank, so its content starts at
// column 4; for "10. x" it is 3 + 1 = 4.
struct Marker {
    int indent = 0;
    bool ordered = false;
    int contentColumn = 0;
    std::string_view rest;
};

std::optional<Marker> listMarker(std::string_view line)
{
    Marker m;
    m.indent = indentOf(line);
    std::string_view s = dropIndent(line, m.indent);
    std::size_t length = 0;
    if (!s.empty() && (s[0] == '-' || s[0] == '*' || s[0] == '+')) {
        length = 1;
    } else {
        // At most nine digits are read, so a longer number fails the test for '.' or ')' that
        // follows and the line is no list item.
        while (length < s.size() && length < 9 && std::isdigit(static_cast<unsigned char>(s[length])))
            ++length;
        if (length == 0 || length >= s.size() || (s[length] != '.' && s[length] != ')'))
            return std::nullopt;
        ++length;
        m.ordered = true;
    }
    // The blank after the marker keeps "**bold**" at the start of a line from being read as a list
    // item.
    if (length >= s.size() || s[length] != ' ')
        return std::nullopt;
    std::size_t blanks = 0;
    while (length + blanks < s.size() && s[length + blanks] == ' ' && blanks < 4)
        ++blanks;
    m.contentColumn = m.indent + static_cast<int>(length + blanks);
    m.rest = s.substr(length + blanks);
    return m;
}

// "| a | b |" into its cells; a '|' inside a code span or after a backslash
// stays in the cell.
std::vector<std::string_view> tableCells(std::string_view line)
{
    line = trim(line);
    if (line.starts_with('|'))
        line.remove_prefix(1);
    if (line.ends_with('|') && !line.ends_with("\\|"))
        line.remove_suffix(1);
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    bool inCode = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            // The backslash stays in the cell together with the character it protects; inlineInto
            // resolves the pair later.
            ++i;
        } else if (line[i] == '`') {
            inCode = !inCode;
        } else if (line[i] == '|' && !inCode) {
            cells.push_back(trim(line.substr(start, i - start)));
            start = i + 1;
        }
    }
    cells.push_back(trim(line.substr(start)));
    return cells;
}

// Every cell needs at least one '-', so "|---|:-:|" passes and "| a | - |" does not. Colons are
// accepted, but table() skips this row, so they have no effect on the alignment.
bool isTableSeparator(std::string_view line)
{
    if (!trim(line).starts_with('|'))
        return false;
    for (std::string_view cell : tableCells(line)) {
        if (cell.empty() || cell.find('-') == std::string_view::npos)
            return false;
        if (!std::all_of(cell.begin(), cell.end(), [](char c) { return c == '-' || c == ':' || c == ' '; }))
            return false;
    }
    return true;
}

// A table starts at a row followed by its separator row.
bool startsTable(const std::vector<Line> &lines, std::size_t i, std::size_t to)
{
    // The range test comes before lines[i + 1] is read; a row that is last in its range starts no
    // table.
    return trim(lines[i].text).starts_with('|') && i + 1 < to && isTableSeparator(lines[i + 1].text);
}

// A table is not among these, since telling one takes two lines; paragraph() asks startsTable as
// well.
bool startsBlock(std::string_view line)
{
    return isFence(line) || headingLevel(line) || isQuote(line) || listMarker(line);
}

// Both forms grow together from the same source: a code span holding a<b adds the escaped text in
// a code element to html and the bare a<b to plain. Ids, titles, search text and the alt text of
// images use plain.
struct Inline {
    std::string html;
    std::string plain;
};

class Converter {
public:
    ConvertedPage page;

    void blocks(const std::vector<Line> &lines, std::size_t from, std::size_t to, std::string &out, bool tight);

private:
    Inline inlines(std::string_view text);
    void inlineInto(std::string_view text, Inline &out);
    std::size_t paragraph(const std::vector<Line> &lines, std::size_t i, std::size_t to, std::string &out,
                          bool bare);
    std::size_t list(const std::vector<Line> &lines, std::size_t i, std::size_t to, std::string &out);
    std::size_t table(const std::vector<Line> &lines, std::size_t i, std::size_t to, std::string &out);
    void heading(int level, std::string_view text, std::string &out);
    void addText(std::string_view text);
    std::string uniqueId(std::string id);

    std::map<std::string, int> idUses_;
};

void Converter::addText(std::string_view text)
{
    // Text before the first heading has no section to join, so it appears in the HTML but not in
    // the search text.
    if (page.sections.empty() || text.empty())
        return;
    std::string &t = page.sections.back().text;
    if (!t.empty())
        t += ' ';
    t.append(text);
}

std::string Converter::uniqueId(std::string id)
{
    // The count belongs to the id without a suffix: three headings "Notes" get "notes", "notes-1"
    // and "notes-2".
    const int uses = idUses_[id]++;
    if (uses > 0)
        id += "-" + std::to_string(uses);
    return id;
}

void Converter::heading(int level, std::string_view text, std::string &out)
{
    // Closing marks are taken off: "## Name ##" arrives here as " Name ##" and leaves "Name" after
    // the trim.
    while (text.ends_with('#'))
        text.remove_suffix(1);
    Inline content = inlines(trim(text));
    const std::string id = uniqueId(headingId(content.plain));
    page.anchors.push_back(id);
    // From here on addText fills this section, until the next heading adds another.
    page.sections.push_back({level, id, content.plain, ""});
    if (level == 1 && page.title.empty())
        page.title = content.plain;
    const std::string tag = "h" + std::to_string(level);
    out += "<" + tag + " id=\"" + id + "\">" + content.html + "</" + tag + ">\n";
}

Inline Converter::inlines(std::string_view text)
{
    Inline out;
    inlineInto(text, out);
    return out;
}

void Converter::inlineInto(std::string_view text, Inline &out)
{
    std::size_t i = 0;
    auto literal = [&out](char c) {
        out.html += escapeHtml(std::string_view(&c, 1));
        out.plain += c;
    };
    while (i < text.size()) {
        const char c = text[i];
        // A backslash before any other character is ordinary text. An escaped character is written
        // at once, so it cannot open markup.
        if (c == '\\' && i + 1 < text.size() && isPunctuation(text[i + 1])) {
            literal(text[i + 1]);
            i += 2;
            continue;
        }
        if (c == '`') {
            std::size_t run = 0;
            while (i + run < text.size() && text[i + run] == '`')
                ++run;
            const std::string fence(run, '`');
            std::size_t close = text.find(fence, i + run);
            // The closing run must be as long as the opening one. In a span opened by one
            // backtick, a pair of backticks inside is stepped over: the search goes on behind it
            // and the pair stays in the code.
            while (close != std::string_view::npos && close + run < text.size() && text[close + run] == '`')
                close = text.find(fence, close + run + 1);
            if (close == std::string_view::npos) {
                // Without a closing run the whole opening run is written as text in one step, so
                // its last backticks are not tried again as a shorter opener.
                for (std::size_t k = 0; k < run; ++k)
                    literal('`');
                i += run;
                continue;
            }
            std::string_view code = text.substr(i + run, close - i - run);
            // One blank on both sides is taken off, which lets a code span begin or end with a
            // backtick of its own.
            if (code.size() >= 2 && code.front() == ' ' && code.back() == ' ')
                code = code.substr(1, code.size() - 2);
            out.html += "<code>" + escapeHtml(code) + "</code>";
            out.plain.append(code);
            i = close + run;
            continue;
        }
        if (c == '[' || (c == '!' && i + 1 < text.size() && text[i + 1] == '[')) {
            const bool image = c == '!';
            const std::size_t open = image ? i + 1 : i;
            // The closing bracket, past nested brackets and code spans.
            int depth = 0;
            // depth counts open brackets, so "[a [b] c](x.md)" closes at the last ']' and not
            // after b. A backtick without a partner ends the search with close unset, and the
            // bracket is then written as text.
            std::size_t close = std::string_view::npos;
            for (std::size_t k = open; k < text.size(); ++k) {
                if (text[k] == '\\') {
                    ++k;
                } else if (text[k] == '`') {
                    const std::size_t end = text.find('`', k + 1);
                    if (end == std::string_view::npos)
                        break;
                    k = end;
                } else if (text[k] == '[') {
                    ++depth;
                } else if (text[k] == ']' && --depth == 0) {
                    close = k;
                    break;
                }
            }
            // A label counts as a link only with '(' directly after its ']'; otherwise end stays
            // npos and "[b]" falls through to plain characters.
            const std::size_t end =
                close != std::string_view::npos && close + 1 < text.size() && text[close + 1] == '('
                    ? text.find(')', close + 2)
                    : std::string_view::npos;
            if (end != std::string_view::npos) {
                const std::string_view label = text.substr(open + 1, close - open - 1);
                // The name is changed before it is stored, so page.links holds the names that
                // buildHelpSet looks up among its converted pages.
                const std::string target = htmlTarget(trim(text.substr(close + 2, end - close - 2)));
                if (image) {
                    const Inline alt = inlines(label);
                    out.html += "<img src=\"" + escapeHtml(target) + "\" alt=\"" + escapeHtml(alt.plain) + "\">";
                    page.images.push_back(target);
                } else {
                    out.html += "<a href=\"" + escapeHtml(target) + "\">";
                    // The label is parsed into the same output, so markup inside it works and its
                    // plain text becomes part of the surrounding text.
                    inlineInto(label, out);
                    out.html += "</a>";
                    page.links.push_back(target);
                }
                i = end + 1;
                continue;
            }
        }
        if (c == '<') {
            // The one tag the pages use: an anchor to link to, <a id="x"></a>.
            constexpr std::string_view kOpen = "<a id=\"", kClose = "\"></a>";
            if (text.substr(i).starts_with(kOpen)) {
                const std::size_t end = text.find(kClose, i + kOpen.size());
                const std::string_view id =
                    end == std::string_view::npos ? "" : text.substr(i + kOpen.size(), end - i - kOpen.size());
                // An id that is empty or holds a quote, a bracket or a blank is refused, and the
                // '<' is then escaped like other text. A valid anchor adds nothing to the plain
                // text.
                if (!id.empty() && id.find_first_of("\"<> ") == std::string_view::npos) {
                    out.html += "<a id=\"" + std::string(id) + "\"></a>";
                    page.anchors.emplace_back(id);
                    i = end + kClose.size();
                    continue;
                }
            }
        }
        if (c == '*') {
            const bool strong = text.substr(i).starts_with("**");
            const std::size_t width = strong ? 2 : 1;
            const std::string_view delimiter = strong ? "**" : "*";
            const std::size_t start = i + width;
            // The star must be followed by something other than a blank, so "2 * 3" stays as it
            // is. The search starts one past the content's first character, so the content is
            // never empty.
            std::size_t close = start < text.size() && text[start] != ' ' ? text.find(delimiter, start + 1)
                                                                           : std::string_view::npos;
            // A single star steps over double ones: in "*a **b** c*" the pairs at 3 and 6 are
            // skipped and the star at 10 closes the italics.
            if (!strong)
                while (close != std::string_view::npos && close + 1 < text.size() && text[close + 1] == '*')
                    close = text.find('*', close + 2);
            if (close != std::string_view::npos && text[close - 1] != ' ') {
                out.html += strong ? "<b>" : "<i>";
                inlineInto(text.substr(start, close - start), out);
                out.html += strong ? "</b>" : "</i>";
                i = close + width;
                continue;
            }
        }
        // Openers that found no partner also end here, written as one character; i advances on
        // every path, so the loop ends.
        literal(c);
        ++i;
    }
}

std::size_t Converter::paragraph(const std::vector<Line> &lines, std::size_t i, std::size_t to, std::string &out,
                                 bool bare)
{
    std::string text;
    while (i < to && !isBlank(lines[i].text)) {
        // The first line is taken without a test, since blocks() has already ruled out the other
        // kinds; this also makes sure that i moves on.
        if (!text.empty()) {
            if (startsBlock(lines[i].text) || startsTable(lines, i, to))
                break;
            text += ' ';
        }
        text.append(trim(lines[i].text));
        ++i;
    }
    // Inline markup is read after the lines are joined, so bold text or a link may run over a line
    // break.
    const Inline content = inlines(text);
    out += bare ? content.html + "\n" : "<p>" + content.html + "</p>\n";
    addText(content.plain);
    return i;
}

std::size_t Converter::list(const std::vector<Line> &lines, std::size_t i, std::size_t to, std::string &out)
{
    // The marker is used unchecked: the caller must have found one at lines[i].
    const Marker first = *listMarker(lines[i].text);
    const char *tag = first.ordered ? "ol" : "ul";
    out += std::string("<") + tag + ">\n";
    while (i < to) {
        const std::optional<Marker> m = listMarker(lines[i].text);
        // A marker of another indent or kind ends this list; blocks() then starts a new one there.
        if (!m || m->indent != first.indent || m->ordered != first.ordered)
            break;
        // The item: its marker line's text, then every line indented to its
        // content, blank lines inside it, and lazy continuations of a paragraph.
        std::vector<Line> item{{m->rest, lines[i].number}};
        std::size_t j = i + 1;
        while (j < to) {
            const std::string_view text = lines[j].text;
            if (isBlank(text)) {
                std::size_t k = j;
                while (k < to && isBlank(lines[k].text))
                    ++k;
                // A blank line belongs to the item only if the next line with text reaches the
                // content column. After "- a" and a blank line, "  b" becomes a second paragraph
                // of the item, while "b" ends it.
                if (k < to && indentOf(lines[k].text) >= m->contentColumn) {
                    item.push_back({"", lines[j].number});
                    ++j;
                    continue;
                }
                break;
            }
            if (indentOf(text) >= m->contentColumn) {
                item.push_back({dropIndent(text, m->contentColumn), lines[j].number});
            } else if (!startsBlock(text) && !isBlank(item.back().text)) {
                // A less indented line continues the item's text. After a marker without text
                // there is nothing to continue, so such a line ends the item.
                item.push_back({trim(text), lines[j].number});
            } else {
                break;
            }
            ++j;
        }
        out += "<li>";
        // The item's lines have lost their outer indentation, so a nested list is parsed here like
        // one at the top.
        blocks(item, 0, item.size(), out, true);
        out += "</li>\n";
        // Blank lines between two items of the list.
        std::size_t k = j;
        while (k < to && isBlank(lines[k].text))
            ++k;
        // j is at least i + 1, so each round moves on; skipping the blank lines keeps the
        // following item in the same list.
        i = k;
    }
    out += std::string("</") + tag + ">\n";
    return i;
}

std::size_t Converter::table(const std::vector<Line> &lines, std::size_t i, std::size_t to, std::string &out)
{
    out += "<table>\n";
    auto row = [this, &out](std::string_view line, const char *cell) {
        out += "<tr>";
        for (std::string_view text : tableCells(line)) {
            const Inline content = inlines(text);
            out += std::string("<") + cell + ">" + content.html + "</" + cell + ">";
            addText(content.plain);
        }
        out += "</tr>\n";
    };
    row(lines[i].text, "th");
    // Skips the header and the separator, which the caller has checked with startsTable; each
    // later row keeps its own number of cells.
    i += 2;
    while (i < to && trim(lines[i].text).starts_with('|'))
        row(lines[i++].text, "td");
    out += "</table>\n";
    return i;
}

void Converter::blocks(const std::vector<Line> &lines, std::size_t from, std::size_t to, std::string &out,
                       bool tight)
{
    std::size_t i = from;
    bool first = true;
    while (i < to) {
        const std::string_view text = lines[i].text;
        if (isBlank(text)) {
            ++i;
            continue;
        }
        // Fences are tested first and consume their lines whole, so a '#' or '|' inside code is
        // not read as markup.
        if (isFence(text)) {
            std::size_t end = i + 1;
            while (end < to && !isFence(lines[end].text))
                ++end;
            if (end == to)
                page.problems.push_back("line " + std::to_string(lines[i].number) + ": the code block is not closed");
            const int indent = indentOf(text);
            std::string code;
            for (std::size_t k = i + 1; k < end; ++k) {
                code.append(dropIndent(lines[k].text, indent));
                while (!code.empty() && code.back() == '\r')
                    code.pop_back();
                code += '\n';
            }
            out += "<pre>" + escapeHtml(code) + "</pre>\n";
            addText(code);
            // For an unclosed block end equals to, and min keeps i inside the range; the code is
            // still written, beside the reported problem.
            i = std::min(end + 1, to);
        } else if (const std::optional<int> level = headingLevel(text)) {
            heading(*level, trim(text).substr(static_cast<std::size_t>(*level)), out);
            ++i;
        } else if (startsTable(lines, i, to)) {
            i = table(lines, i, to, out);
        } else if (isQuote(text)) {
            // Each line must carry its own '>', and the first without it ends the quote. One level
            // is taken off, so "> > a" is parsed again as "> a".
            std::vector<Line> quoted;
            while (i < to && isQuote(lines[i].text)) {
                std::string_view q = trim(lines[i].text).substr(1);
                if (q.starts_with(' '))
                    q.remove_prefix(1);
                quoted.push_back({q, lines[i].number});
                ++i;
            }
            out += "<blockquote>\n";
            blocks(quoted, 0, quoted.size(), out, false);
            out += "</blockquote>\n";
        } else if (listMarker(text)) {
            i = list(lines, i, to, out);
        } else {
            // Only a paragraph that opens a list item goes without its p element; later ones in
            // the item keep theirs.
            i = paragraph(lines, i, to, out, tight && first);
        }
        first = false;
    }
}

}  // namespace

std::string escapeHtml(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        // Quotes are replaced too, as the result also goes into src, href and alt attributes.
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
    return out;
}

std::string lowerCase(std::string_view text)
{
    std::string out(text);
    // The parameter is unsigned because tolower is undefined for negative values other than EOF,
    // which a plain char above 7FH may give.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string upperCase(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

std::string htmlTarget(std::string_view target)
{
    const std::size_t hash = target.find('#');
    // "a.md#x" splits into "a.md" and "#x" and becomes "a.html#x". A target such as "#x" has an
    // empty file part and comes back unchanged.
    std::string_view file = target.substr(0, hash);
    std::string out;
    if (file.ends_with(".md")) {
        out.append(file.substr(0, file.size() - 3));
        out += ".html";
    } else {
        out.append(file);
    }
    if (hash != std::string_view::npos)
        out.append(target.substr(hash));
    return out;
}

std::string headingId(std::string_view title)
{
    std::string id;
    for (char c : title) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 80H up are refused before isalnum sees them, so the locale cannot let them
        // in. Blanks are not merged: "A & B" gives "a--b".
        if (u < 0x80 && (std::isalnum(u) || c == '-' || c == '_'))
            id += static_cast<char>(std::tolower(u));
        else if (c == ' ')
            id += '-';
    }
    return id;
}

ConvertedPage convertMarkdown(std::string_view markdown)
{
    std::vector<Line> lines;
    int number = 1;
    while (!markdown.empty()) {
        const std::size_t end = markdown.find('\n');
        std::string_view line = markdown.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back({line, number++});
        // A last line without a line break ends the loop here; a break at the end of the text adds
        // no empty line after it.
        if (end == std::string_view::npos)
            break;
        markdown.remove_prefix(end + 1);
    }
    Converter converter;
    converter.blocks(lines, 0, lines.size(), converter.page.body, false);
    // The page is a member, not a local variable, so it would be copied without the explicit move.
    return std::move(converter.page);
}

std::string htmlDocument(const ConvertedPage &page)
{
    // Styles both the help window's text browser and a desktop browser read.
    static constexpr std::string_view kStyle = R"(body { font-family: sans-serif; }
h1 { color: #1d4f7c; }
h2, h3 { color: #24598a; }
table { border-collapse: collapse; margin-bottom: 8px; }
th, td { border: 1px solid #a8b4c0; padding: 3px 8px; vertical-align: top; }
th { background-color: #e6edf4; text-align: left; }
pre { background-color: #f3f4f6; padding: 6px; font-family: monospace; }
code { font-family: monospace; color: #5a2a00; }
blockquote { background-color: #fdf7e3; margin-left: 12px; padding: 2px 8px; }
)";
    std::string html = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
    html += escapeHtml(page.title);
    html += "</title>\n<style>\n";
    html.append(kStyle);
    html += "</style>\n</head>\n<body>\n";
    // The body is HTML already and goes in as it is, unlike the title, which is plain text and is
    // escaped above.
    html += page.body;
    html += "</body>\n</html>\n";
    return html;
}

}  // namespace helpgen
