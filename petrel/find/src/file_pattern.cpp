/*
 * Matches file names against a filter in two ways, both ignoring case. MatchesFilter takes a
 * filter split at its first dot, splits the name likewise and compares each half as a prefix.
 * MatchesWildcard matches the whole name with * and ?.
 */
#include "petrel/find/file_pattern.h"

#include <cctype>

namespace petrel {

namespace {

bool sameLetter(char a, char b)
{
    // toupper is undefined for negative values other than EOF, which a plain char can hold for
    // bytes above 127.
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
}

bool wildcard(std::string_view name, std::string_view pattern)
{
    // Backtracking on the last star: linear in practice, no recursion.
    std::size_t n = 0, p = 0, star = std::string_view::npos, resume = 0;
    // For abcbd against a*bd the star first takes nothing: b matches, then d fails on c. The star
    // then grows until it holds bc, and bd matches the rest.
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || sameLetter(pattern[p], name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

}  // namespace

FilterPatterns SplitFilter(std::string_view filter)
{
    // Without a dot the extension pattern is empty, which matches every extension. The filter
    // *.tar.gz splits into * and tar.gz.
    const std::size_t dot = filter.find('.');
    if (dot == std::string_view::npos)
        return {std::string(filter), std::string()};
    return {std::string(filter.substr(0, dot)), std::string(filter.substr(dot + 1))};
}

bool MatchesPatternPrefix(std::string_view name, std::string_view pattern)
{
    // The pattern c accepts cpp, as what follows in the name is not looked at. A star ends the
    // comparison, so a*z accepts abc.
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '*')
            return true;
        if (i >= name.size())
            return false;
        if (pattern[i] != '?' && !sameLetter(pattern[i], name[i]))
            return false;
    }
    return true;
}

bool MatchesFilter(std::string_view fileName, const FilterPatterns &patterns)
{
    const std::size_t dot = fileName.find('.');
    const std::string_view name = fileName.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? std::string_view() : fileName.substr(dot + 1);
    return MatchesPatternPrefix(name, patterns.name) && MatchesPatternPrefix(extension, patterns.extension);
}

bool MatchesWildcard(std::string_view fileName, std::string_view filter)
{
    if (wildcard(fileName, filter))
        return true;
    // A final .* also accepts a name without a dot: Makefile fails *.* above, then passes here
    // against the * that is left.
    return filter.size() >= 2 && filter.substr(filter.size() - 2) == ".*" &&
        fileName.find('.') == std::string_view::npos && wildcard(fileName, filter.substr(0, filter.size() - 2));
}

}  // namespace petrel
