/*
 * Turns a help catalog into tab-separated lines and back, and answers lookups in it. load() reads
 * the file from a folder and hands its bytes to parse(), which fills the same four lists that
 * serialize() writes, one record letter for each. The lookups read those lists without changing
 * them, and hasTarget() counts on the sorted order that parse() gives the targets. Words are
 * compared without regard to ASCII case.
 */
#include "platform/help_catalog.h"

#include "platform/files.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

constexpr std::string_view kHeader = "# help catalog 1";

// Changes A to Z alone, whatever the locale, so the bytes of UTF-8 letters pass through and the
// length stays the same.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowerText(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lowerAscii);
    return out;
}

bool sameWord(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
        std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

// A field never holds a tab or a line end.
std::string field(std::string_view text)
{
    std::string out(text);
    // Each such character becomes one space, since it would otherwise split the record: a title
    // "a<tab>b" reads back as "a b".
    std::replace_if(out.begin(), out.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return out;
}

// Gives at least one field, even for an empty line, and keeps empty ones: a line ending in a tab
// has an empty last field. The views point into the caller's text.
std::vector<std::string_view> splitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    while (true) {
        const std::size_t tab = line.find('\t');
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos)
            return fields;
        line.remove_prefix(tab + 1);
    }
}

std::string_view pageOf(std::string_view target) { return target.substr(0, target.find('#')); }

// The cast matters: isalnum is undefined for a negative char.
bool isKeywordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

}  // namespace

// Trims only the ends, so "(my_var);" gives "my_var" while "p->x" stays whole. A word without a
// letter, digit or underscore gives an empty string.
std::string helpKeyword(std::string_view word)
{
    while (!word.empty() && !isKeywordCharacter(word.front()))
        word.remove_prefix(1);
    while (!word.empty() && !isKeywordCharacter(word.back()))
        word.remove_suffix(1);
    return std::string(word);
}

std::string HelpCatalog::serialize() const
{
    std::string text(kHeader);
    text += '\n';
    for (const HelpTopic &t : contents)
        text += "C\t" + std::to_string(t.level) + "\t" + field(t.target) + "\t" + field(t.title) + "\n";
    for (const HelpIndexEntry &e : index)
        text += std::string("I\t") + (e.keyword ? "k" : "t") + "\t" + field(e.term) + "\t" + field(e.target) + "\t" +
            field(e.title) + "\n";
    for (const HelpSection &s : sections)
        text += "S\t" + field(s.target) + "\t" + field(s.title) + "\t" + field(s.text) + "\n";
    for (const std::string &t : targets)
        text += "T\t" + field(t) + "\n";
    return text;
}

// The first damaged record ends the parse without a partial catalog. Records may come in any
// order.
std::optional<HelpCatalog> HelpCatalog::parse(std::string_view text, std::string *error)
{
    auto fail = [error](std::string reason) -> std::optional<HelpCatalog> {
        if (error)
            *error = std::move(reason);
        return std::nullopt;
    };
    // The header is only checked here; the loop then passes over its line as one starting with
    // '#'.
    if (!text.starts_with(kHeader))
        return fail("it is not a help catalog");
    HelpCatalog catalog;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Blank and '#' lines count too, so the number in a message is the line's place in the
        // file.
        ++number;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.empty() || line.starts_with('#'))
            continue;
        const std::vector<std::string_view> f = splitFields(line);
        const auto damaged = [&fail, number] { return fail("line " + std::to_string(number) + " is damaged"); };
        if (f[0] == "C") {
            // The level is one digit from 1 to 9, so "10" counts as damage. The title may be
            // empty, the target may not.
            if (f.size() != 4 || f[1].size() != 1 || f[1][0] < '1' || f[1][0] > '9' || f[2].empty())
                return damaged();
            catalog.contents.push_back({f[1][0] - '0', std::string(f[2]), std::string(f[3])});
        } else if (f[0] == "I") {
            if (f.size() != 5 || (f[1] != "k" && f[1] != "t") || f[2].empty() || f[3].empty())
                return damaged();
            catalog.index.push_back({std::string(f[2]), std::string(f[3]), std::string(f[4]), f[1] == "k"});
        } else if (f[0] == "S") {
            if (f.size() != 4 || f[1].empty())
                return damaged();
            catalog.sections.push_back({std::string(f[1]), std::string(f[2]), std::string(f[3])});
        } else if (f[0] == "T") {
            if (f.size() != 2 || f[1].empty())
                return damaged();
            catalog.targets.emplace_back(f[1]);
        }
        // Other records belong to a later catalog and are passed over.
    }
    // hasTarget() searches by halves and would miss entries in an unsorted list.
    std::sort(catalog.targets.begin(), catalog.targets.end());
    return catalog;
}

std::optional<HelpCatalog> HelpCatalog::load(const std::string &folder, std::string *error)
{
    const std::string path = folder + "/" + std::string(HelpCatalogFileName);
    const FileRead read = readWholeFile(path, kMaxTextFileBytes);
    if (!read.ok()) {
        if (error)
            *error = path + ": " + fileErrorText(read.error);
        return std::nullopt;
    }
    // Kept apart from error, which may be null and is left untouched on success.
    std::string reason;
    std::optional<HelpCatalog> catalog = parse(read.bytes, &reason);
    if (!catalog && error)
        *error = path + ": " + reason;
    return catalog;
}

// Needs targets in ascending order; a catalog filled by hand must be sorted first.
bool HelpCatalog::hasTarget(std::string_view target) const
{
    return std::binary_search(targets.begin(), targets.end(), target,
                              [](std::string_view a, std::string_view b) { return a < b; });
}

std::optional<std::string> HelpCatalog::keywordTarget(std::string_view word,
                                                      std::span<const std::string_view> pages) const
{
    const std::string key = helpKeyword(word);
    if (key.empty())
        return std::nullopt;
    // The order of pages is the order of preference: a match on the first page wins over an
    // earlier index entry on the second. A page matches as a prefix of the target's part before
    // '#', so "lib" takes in "lib_io.htm#open".
    for (std::string_view page : pages)
        for (const HelpIndexEntry &e : index)
            if (e.keyword && pageOf(e.target).starts_with(page) && sameWord(e.term, key))
                return e.target;
    return std::nullopt;
}

// Finds the sections that hold every word of the query, in title or text, also as part of a longer
// word. The pointers lead into sections and last only while that list is unchanged.
std::vector<const HelpSection *> HelpCatalog::search(std::string_view query) const
{
    std::vector<std::string> words;
    for (std::size_t i = 0; i < query.size();) {
        while (i < query.size() && std::isspace(static_cast<unsigned char>(query[i])))
            ++i;
        std::size_t end = i;
        while (end < query.size() && !std::isspace(static_cast<unsigned char>(query[end])))
            ++end;
        if (end > i)
            words.push_back(lowerText(query.substr(i, end - i)));
        i = end;
    }
    std::vector<std::pair<int, const HelpSection *>> hits;
    if (words.empty())
        return {};
    for (const HelpSection &s : sections) {
        const std::string title = lowerText(s.title);
        const std::string text = lowerText(s.text);
        int inTitle = 0;
        bool all = true;
        for (const std::string &w : words) {
            const bool titled = title.find(w) != std::string::npos;
            // The rank is the number of query words in the title: for "timer mode", a title "Timer
            // modes" scores 2, and "Timers" with "mode" in its text scores 1.
            inTitle += titled;
            all = all && (titled || text.find(w) != std::string::npos);
        }
        if (all)
            hits.emplace_back(inTitle, &s);
    }
    // Stable, so sections of equal rank keep their catalog order.
    std::stable_sort(hits.begin(), hits.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::vector<const HelpSection *> out;
    for (const auto &hit : hits)
        out.push_back(hit.second);
    return out;
}

}  // namespace platform
