/*
 * Reads the text of a keyword file into a bounded table and answers lookups of single words with a
 * colour index. load reads the file and hands its text to parse, which picks the section, resolves
 * each colour name and adds the words. Words are folded by the case rule both when added and when
 * looked up, so the case rule must be set before the first add. Colour 0 is the keyword colour
 * passed in, even in a table that did not load.
 */
#include "plover51/editor/keyword_table.h"

#include "platform/files.h"
#include "platform/profile_file.h"

#include <cctype>
#include <filesystem>

namespace plover51 {

// The hash is 32-bit FNV-1a over the folded bytes. Only A to Z are folded, so 'M' (77) becomes 'm'
// (109) and bytes above 127 stay as they are. key needs room for word.size() characters and gets
// no terminating zero.
std::uint32_t KeywordTable::foldedHash(std::string_view word, char *key) const
{
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        const char folded = caseSensitive_ || c < 'A' || c > 'Z' ? static_cast<char>(c) : static_cast<char>(c + 32);
        key[i] = folded;
        hash = (hash ^ static_cast<unsigned char>(folded)) * 16777619u;
    }
    return hash;
}

std::optional<std::size_t> KeywordTable::find(std::string_view word) const
{
    // The length test also protects the fixed key buffer, and slots_ is empty until the first
    // keyword is added.
    if (word.empty() || word.size() > MaxKeywordLength || slots_.empty())
        return std::nullopt;
    char key[MaxKeywordLength];
    // Views the buffer before it is filled; foldedHash writes it in the loop's first clause,
    // before any comparison.
    const std::string_view folded(key, word.size());
    for (std::size_t slot = foldedHash(word, key) % Slots;; slot = (slot + 1) % Slots) {
        const std::uint16_t held = slots_[slot];
        // An empty slot ends the probe. There always is one, since at most 2048 entries share 4096
        // slots.
        if (held == 0)
            return std::nullopt;
        const Entry &entry = entries_[held - 1u];
        if (entry.word == folded)
            return entry.colour;
    }
}

// The caller must keep the word within MaxKeywordLength and the table below MaxKeywords; nothing
// is checked here.
void KeywordTable::add(std::string_view word, std::uint16_t colour)
{
    if (slots_.empty())
        slots_.assign(Slots, 0);
    char key[MaxKeywordLength];
    const std::string_view folded(key, word.size());
    std::size_t slot = foldedHash(word, key) % Slots;
    for (; slots_[slot] != 0; slot = (slot + 1) % Slots)
        if (entries_[slots_[slot] - 1u].word == folded)
            return;  // the first of a repeated keyword holds
    entries_.push_back(Entry{std::string(folded), colour});
    slots_[slot] = static_cast<std::uint16_t>(entries_.size());
}

// Gives the place of an equal colour or appends a new one. With 244 colours held, a further
// distinct one gives 0, the keyword colour.
std::size_t KeywordTable::colourIndex(Rgb colour)
{
    for (std::size_t i = 0; i < colours_.size(); ++i)
        if (colours_[i] == colour)
            return i;
    if (colours_.size() >= MaxColours)
        return 0;
    colours_.push_back(colour);
    return colours_.size() - 1;
}

KeywordTable KeywordTable::parse(std::string_view text, std::string_view title, Rgb keywordColour, bool caseSensitive)
{
    KeywordTable table;
    table.caseSensitive_ = caseSensitive;
    // Must come before any colourIndex call, so that the keyword colour takes place 0.
    table.colours_.push_back(keywordColour);
    const platform::ProfileFile file = platform::ProfileFile::parse(text);
    const std::string section = file.hasSection("Keywords") ? "Keywords" : std::string(title);
    const auto names = file.entries(section);
    if (names.empty())
        return table;
    table.loaded_ = true;
    // The names came as one piece: each with its terminating zero, and a
    // last zero after them all.
    std::size_t used = 1;
    for (const auto &[name, colourName] : names) {
        // "mov" and "add" bring used to 1 + 4 + 4 = 9. A name too long to keep still counts its
        // bytes, as this comes before the length test.
        used += name.size() + 1;
        if (used > KeywordListBytes || table.entries_.size() >= MaxKeywords)
            break;
        if (name.size() > MaxKeywordLength)
            continue;
        // A colour name that is missing from "Colors" or does not read as "r,g,b" falls back to
        // the keyword colour and so to index 0.
        const std::optional<std::string> colourText = file.value("Colors", colourName);
        const std::optional<Rgb> colour = colourText ? ParseRgb(*colourText) : std::nullopt;
        const std::size_t index = table.colourIndex(colour.value_or(keywordColour));
        table.add(name, static_cast<std::uint16_t>(index));
    }
    return table;
}

KeywordTable KeywordTable::load(const std::string &path, Rgb keywordColour, bool caseSensitive)
{
    const platform::FileRead file = platform::readWholeFile(path, platform::kMaxSmallFileBytes);
    if (!file.ok()) {
        KeywordTable table;
        table.colours_.push_back(keywordColour);
        // Only this failure is worth telling the user; any other leaves problem() empty.
        if (file.error == platform::FileError::TooLarge)
            table.problem_ = platform::tooLargeText("keyword file", path, file.size, platform::kMaxSmallFileBytes) +
                " Syntax colouring is off.";
        return table;
    }
    return parse(file.bytes, std::filesystem::path(path).stem().string(), keywordColour, caseSensitive);
}

std::string ResolveKeywordFile(const std::string &name, const std::string &baseFolder, const std::string &programFolder)
{
    namespace fs = std::filesystem;
    if (name.empty())
        return {};
    const fs::path given(name);
    const fs::path inBase = given.is_absolute() || baseFolder.empty() ? given : fs::path(baseFolder) / given;
    std::error_code error;
    if (fs::is_regular_file(inBase, error))
        return inBase.string();
    // Folders in the name are dropped here: "kw\x.kwd" is looked for as "x.kwd". Whether that file
    // exists is left to the reader of the path.
    return (fs::path(programFolder) / given.filename()).string();
}

}  // namespace plover51
