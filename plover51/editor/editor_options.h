#pragma once
// What the Editor Options dialog edits: font, tabs and indenting of the
// three types of file, one by one or all at once. On the "All Files" tab a
// value the types do not share shows as mixed, and a mixed value the user
// leaves alone keeps each type's own.

#include "plover51/editor/editor_settings.h"

#include <array>
#include <string>
#include <string_view>

namespace plover51 {

// A mixed number; a mixed font name is empty.
inline constexpr int MixedValue = -1;

struct EditorOptions {
    std::string fontName = "Courier New";
    int fontSize = 9;
    int fontWeight = 400;
    int fontItalic = 0;
    int tabSize = 4;
    int showTabs = 0;
    int keepTabs = 0;
    int autoIndent = 0;
    friend bool operator==(const EditorOptions &, const EditorOptions &) = default;
};

// The dialog's order of the types: C, Assembly, Default.
inline constexpr std::array<EditorSection, 3> EditorOptionSections = {EditorSection::C, EditorSection::Assembly,
                                                                      EditorSection::Default};
using EditorOptionsSet = std::array<EditorOptions, 3>;

EditorOptions OptionsOf(const EditorSettings &settings);
void SetOptions(EditorSettings &settings, const EditorOptions &options);

// The "All Files" tab: each value the three share, or mixed.
EditorOptions CommonOptions(const EditorOptionsSet &types);
// Leaving "All Files": every value that is not mixed goes to all three
// types (a mixed tab size is the empty edit).
void MergeAllFiles(EditorOptionsSet &types, const EditorOptions &shown);

inline constexpr int MinTabSize = 2;
inline constexpr int MaxTabSize = 16;
inline bool IsTabSizeAllowed(int size) { return size >= MinTabSize && size <= MaxTabSize; }

// A stored colour as the Syntax Coloring dialog reads it: up to three
// decimal numbers separated by commas, each cut to its low 8 bits, a
// missing one 0; text that is no number counts as 0.
Rgb ReadColourText(std::string_view text);

}  // namespace plover51
