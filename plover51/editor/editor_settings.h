#pragma once
// The editor settings of one kind of file: three profile sections of the
// same 22 values, chosen by the file's kind or, for a new document, by its
// template. Plain data; the profile side is editor_profile.h.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plover51 {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb &, const Rgb &) = default;
};

// "r,g,b", three decimal numbers 0-255; nothing for any other text.
std::optional<Rgb> ParseRgb(std::string_view text);
std::string RgbText(Rgb colour);

enum class EditorSection { Default, C, Assembly };

struct EditorSettings {
    std::string keywords;  // the keyword file
    int chroma = 0;        // syntax colouring on
    std::string extraWordChars;
    Rgb comment, keyword, quote, squote, defaultText, background;
    std::string commentStart1, commentEnd1, commentStart2, commentEnd2;
    int caseSensitive = 0;
    int tabSize = 4;
    int showTabs = 0;
    int keepTabs = 0;
    int autoIndent = 0;
    std::string fontName;
    int fontSize = 9;
    int fontWeight = 400;
    int fontItalic = 0;
};

// "Editor\Default Files", "Editor\C Files", "Editor\Assembly Files".
const char *EditorSectionName(EditorSection section);
// The order the start-up reads and writes them.
inline constexpr std::array<EditorSection, 3> EditorSections = {EditorSection::Default, EditorSection::C,
                                                                EditorSection::Assembly};
// By the file's kind: assembly, C, anything else the default section.
EditorSection EditorSectionForPath(std::string_view path);
// A new document: by the template that made it (112 assembly, 113 C).
EditorSection EditorSectionForTemplate(int templateId);

EditorSettings DefaultEditorSettings(EditorSection section);

// The 22 values as the profile holds them, in their order.
enum class EditorValueType { String, Int, Colour };
struct EditorValue {
    const char *name;
    EditorValueType type;
};
extern const std::array<EditorValue, 22> EditorValues;

// A value as its profile text (ints in decimal, colours "r,g,b").
std::string EditorValueText(const EditorSettings &settings, std::size_t index);
// Sets a value from its profile text; an int or colour that does not read
// keeps the value it had.
void SetEditorValue(EditorSettings &settings, std::size_t index, std::string_view text);

}  // namespace plover51
