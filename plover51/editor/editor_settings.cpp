/*
 * Describes the 22 stored values of an editor section and converts each to and from text.
 * EditorValues gives the name and type of a value, and Members, at the same index, the field that
 * holds it; EditorValueText and SetEditorValue visit that field and choose the conversion by its
 * C++ type. The remaining functions pick the section for a file or a template, name it, and supply
 * its defaults.
 */
#include "plover51/editor/editor_settings.h"

#include "plover51/shell/file_kind.h"

#include <charconv>
#include <variant>

namespace plover51 {

namespace {

using Member = std::variant<std::string EditorSettings::*, int EditorSettings::*, Rgb EditorSettings::*>;

// Parallel to EditorValues.
const std::array<Member, 22> Members = {
    &EditorSettings::keywords,      &EditorSettings::chroma,        &EditorSettings::extraWordChars,
    &EditorSettings::comment,       &EditorSettings::keyword,       &EditorSettings::quote,
    &EditorSettings::squote,        &EditorSettings::defaultText,   &EditorSettings::background,
    &EditorSettings::commentStart1, &EditorSettings::commentEnd1,   &EditorSettings::commentStart2,
    &EditorSettings::commentEnd2,   &EditorSettings::caseSensitive, &EditorSettings::tabSize,
    &EditorSettings::showTabs,      &EditorSettings::keepTabs,      &EditorSettings::autoIndent,
    &EditorSettings::fontName,      &EditorSettings::fontSize,      &EditorSettings::fontWeight,
    &EditorSettings::fontItalic,
};

// Reads the whole text as one decimal number, with spaces allowed around it. " 12 " gives 12,
// while "12px", "+5", an empty text and a number too large for int give nothing.
std::optional<int> parseInt(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    int value = 0;
    const char *end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    // The end pointer must be reached as well, since std::from_chars stops at the first character
    // that is no digit and reports success for "12px".
    if (error != std::errc() || ptr != end || text.empty())
        return std::nullopt;
    return value;
}

}  // namespace

// The order must match Members, and so must the types: WriteEditorSettings passes the text of each
// Int entry to std::stoi, which throws on text without a number. A new value needs an entry at the
// same place in both arrays and a larger size in both.
const std::array<EditorValue, 22> EditorValues = {{
    {"Keywords", EditorValueType::String},
    {"Chroma", EditorValueType::Int},
    {"Extra word chars", EditorValueType::String},
    {"Comment", EditorValueType::Colour},
    {"Keyword", EditorValueType::Colour},
    {"Quote", EditorValueType::Colour},
    {"SQuote", EditorValueType::Colour},
    {"Default Text", EditorValueType::Colour},
    {"Background", EditorValueType::Colour},
    {"Comment Start 1", EditorValueType::String},
    {"Comment End 1", EditorValueType::String},
    {"Comment Start 2", EditorValueType::String},
    {"Comment End 2", EditorValueType::String},
    {"Case", EditorValueType::Int},
    {"Tab size", EditorValueType::Int},
    {"Show tabs", EditorValueType::Int},
    {"Keep tabs", EditorValueType::Int},
    {"Auto indent", EditorValueType::Int},
    {"Font name", EditorValueType::String},
    {"Font size", EditorValueType::Int},
    {"Font weight", EditorValueType::Int},
    {"Font Italic", EditorValueType::Int},
}};

// Accepts exactly three numbers from 0 to 255 and otherwise gives nothing. ReadColourText is the
// lenient counterpart: "300,0,0" is refused here and reads as 44,0,0 there.
std::optional<Rgb> ParseRgb(std::string_view text)
{
    std::array<std::uint8_t, 3> parts{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The last part takes all the remaining text instead of looking for a comma. "1,2,3,4"
        // therefore fails, because "3,4" is not a number.
        const std::size_t comma = i + 1 < parts.size() ? text.find(',') : text.size();
        if (comma == std::string_view::npos)
            return std::nullopt;
        const std::optional<int> part = parseInt(text.substr(0, comma));
        if (!part || *part < 0 || *part > 255)
            return std::nullopt;
        parts[i] = static_cast<std::uint8_t>(*part);
        // For the last part comma equals the text's size, and removing one character more than
        // there are is undefined, hence the limit.
        text.remove_prefix(std::min(text.size(), comma + 1));
    }
    return Rgb{parts[0], parts[1], parts[2]};
}

// Writes the form ParseRgb reads, without spaces, such as "0,128,0".
std::string RgbText(Rgb colour)
{
    return std::to_string(colour.red) + "," + std::to_string(colour.green) + "," + std::to_string(colour.blue);
}

const char *EditorSectionName(EditorSection section)
{
    switch (section) {
    case EditorSection::C: return "Editor\\C Files";
    case EditorSection::Assembly: return "Editor\\Assembly Files";
    case EditorSection::Default: break;
    }
    // Standing after the switch, this also covers a value that is none of the enumerators.
    return "Editor\\Default Files";
}

EditorSection EditorSectionForPath(std::string_view path)
{
    switch (GetFileKind(path)) {
    case AssemblyFileKind: return EditorSection::Assembly;
    case CFileKind: return EditorSection::C;
    default: return EditorSection::Default;
    }
}

EditorSection EditorSectionForTemplate(int templateId)
{
    switch (templateId) {
    case 112: return EditorSection::Assembly;
    case 113: return EditorSection::C;
    default: return EditorSection::Default;
    }
}

// Sets what the sections share and then what sets each apart. Fields not assigned here, such as
// the font size and the tab options, keep the initial values of EditorSettings.
EditorSettings DefaultEditorSettings(EditorSection section)
{
    EditorSettings s;
    s.chroma = 1;
    s.extraWordChars = "#";
    s.comment = {0, 128, 0};
    s.keyword = {0, 0, 255};
    s.quote = s.squote = {255, 0, 0};
    s.defaultText = {0, 0, 0};
    s.background = {255, 255, 255};
    s.fontName = "Courier New";
    switch (section) {
    case EditorSection::Assembly:
        s.keywords = "assembly.kwd";
        s.commentStart1 = ";";
        break;
    case EditorSection::C:
        s.keywords = "c.kwd";
        s.commentStart1 = "//";
        s.commentStart2 = "/*";
        s.commentEnd2 = "*/";
        s.caseSensitive = 1;
        break;
    case EditorSection::Default:
        s.keywords = "default.kwd";
        // These lines undo shared values from above. Comments and keywords turn black like the
        // default text, while the quote colours stay red.
        s.chroma = 0;
        s.extraWordChars.clear();
        s.comment = s.keyword = {0, 0, 0};
        break;
    }
    return s;
}

std::string EditorValueText(const EditorSettings &settings, std::size_t index)
{
    // The visitor is instantiated for each of the three member types, and std::decay_t strips the
    // const reference so that the comparisons see the plain type. An index of 22 or more makes
    // at() throw std::out_of_range.
    return std::visit(
        [&](auto member) -> std::string {
            const auto &value = settings.*member;
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::string>)
                return value;
            else if constexpr (std::is_same_v<T, int>)
                return std::to_string(value);
            else
                return RgbText(value);
        },
        Members.at(index));
}

void SetEditorValue(EditorSettings &settings, std::size_t index, std::string_view text)
{
    std::visit(
        [&](auto member) {
            auto &value = settings.*member;
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::string>) {
                value = std::string(text);
            } else if constexpr (std::is_same_v<T, int>) {
                // A number or colour that does not parse leaves the field as it was, which is how
                // ReadEditorSettings keeps its defaults. Strings are taken as they come, even when
                // empty.
                if (const std::optional<int> parsed = parseInt(text))
                    value = *parsed;
            } else if (const std::optional<Rgb> parsed = ParseRgb(text)) {
                value = *parsed;
            }
        },
        Members.at(index));
}

}  // namespace plover51
