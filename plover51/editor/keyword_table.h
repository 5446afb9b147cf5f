#pragma once
// The keywords of a keyword file (.kwd, a Windows profile file) and their
// colours. Section "Keywords" lists the keywords, each with a colour name;
// without it, the section named like the file (without extension) does.
// Section "Colors" gives each colour name its "r,g,b"; a name it lacks
// takes the editor section's keyword colour.
//
// The list is bounded as the editor's table was: the keyword names are
// taken from one piece of at most 39321 bytes, at most 2048 keywords of at
// most 27 characters; what lies beyond is skipped.

#include "plover51/editor/editor_settings.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plover51 {

inline constexpr std::size_t MaxKeywords = 2048;
inline constexpr std::size_t MaxKeywordLength = 27;
inline constexpr std::size_t KeywordListBytes = 39321;

class KeywordTable {
public:
    // Distinct colours beyond this many take colour 0.
    static constexpr std::size_t MaxColours = 244;

    // No keyword file read: colouring is off.
    bool loaded() const { return loaded_; }
    std::size_t size() const { return entries_.size(); }
    // Colour 0 is the section's keyword colour.
    const std::vector<Rgb> &colours() const { return colours_; }
    // The colour index of a keyword, by the table's case rule.
    std::optional<std::size_t> find(std::string_view word) const;

    // From the text of a keyword file named title (its name without
    // extension); a text without either section gives a table that is not
    // loaded.
    static KeywordTable parse(std::string_view text, std::string_view title, Rgb keywordColour, bool caseSensitive);
    // From the file; one that cannot be read gives a table that is not
    // loaded. A file larger than a keyword file can be is refused, and
    // problem() says so.
    static KeywordTable load(const std::string &path, Rgb keywordColour, bool caseSensitive);
    // Why the file was refused, for the user; empty when it was read or
    // simply is not there.
    const std::string &problem() const { return problem_; }

private:
    std::size_t colourIndex(Rgb colour);
    // Folds the word by the case rule into key and gives its hash.
    std::uint32_t foldedHash(std::string_view word, char *key) const;
    void add(std::string_view word, std::uint16_t colour);

    struct Entry {
        std::string word;  // folded by the case rule
        std::uint16_t colour;
    };
    // An open-addressed table twice as large as the most keywords: a slot
    // holds an entry's index + 1, or 0. Colouring looks up every word of
    // the text, so the lookup folds and hashes in one pass, without a copy.
    static constexpr std::size_t Slots = 2 * MaxKeywords;

    bool loaded_ = false;
    bool caseSensitive_ = false;
    std::string problem_;
    std::vector<Rgb> colours_;
    std::vector<Entry> entries_;
    std::vector<std::uint16_t> slots_;
};

// Where the keyword file named in the settings is: the name taken against
// baseFolder (the installation) when that file exists, otherwise the file
// of that name in programFolder.
std::string ResolveKeywordFile(const std::string &name, const std::string &baseFolder,
                               const std::string &programFolder);

}  // namespace plover51
