/*
 * Moves the eight font, tab and indent values between the full editor settings and the dialog's
 * smaller set, and folds three sets into one and back. CommonOptions and MergeAllFiles are
 * counterparts: what the first marks as mixed, the second leaves alone in each type.
 * ReadColourText stands apart and turns any text into a colour without failing.
 */
#include "plover51/editor/editor_options.h"

namespace plover51 {

EditorOptions OptionsOf(const EditorSettings &s)
{
    // The values fill EditorOptions by position, so their order must follow its declaration.
    return {s.fontName, s.fontSize, s.fontWeight, s.fontItalic, s.tabSize, s.showTabs, s.keepTabs, s.autoIndent};
}

void SetOptions(EditorSettings &s, const EditorOptions &o)
{
    s.fontName = o.fontName;
    s.fontSize = o.fontSize;
    s.fontWeight = o.fontWeight;
    s.fontItalic = o.fontItalic;
    s.tabSize = o.tabSize;
    s.showTabs = o.showTabs;
    s.keepTabs = o.keepTabs;
    s.autoIndent = o.autoIndent;
}

namespace {

// The members the tab shows, mixed alike.
constexpr std::array<int EditorOptions::*, 7> Numbers = {
    &EditorOptions::fontSize, &EditorOptions::fontWeight, &EditorOptions::fontItalic, &EditorOptions::tabSize,
    &EditorOptions::showTabs, &EditorOptions::keepTabs,   &EditorOptions::autoIndent};

}  // namespace

EditorOptions CommonOptions(const EditorOptionsSet &types)
{
    // A member once mixed stays mixed: tab sizes 4, 2, 4 become -1 at the second type, and the
    // third differs from -1 as well.
    EditorOptions common = types[0];
    for (const EditorOptions &other : types) {
        if (other.fontName != common.fontName)
            common.fontName.clear();
        for (int EditorOptions::*member : Numbers)
            if (other.*member != common.*member)
                common.*member = MixedValue;
    }
    return common;
}

void MergeAllFiles(EditorOptionsSet &types, const EditorOptions &shown)
{
    for (EditorOptions &type : types) {
        if (!shown.fontName.empty())
            type.fontName = shown.fontName;
        for (int EditorOptions::*member : Numbers)
            if (shown.*member != MixedValue)
                type.*member = shown.*member;
    }
}

Rgb ReadColourText(std::string_view text)
{
    std::array<std::uint8_t, 3> parts{};
    for (std::uint8_t &part : parts) {
        const std::size_t comma = text.find(',');
        std::string_view piece = text.substr(0, comma);
        while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t'))
            piece.remove_prefix(1);
        const bool negative = !piece.empty() && piece.front() == '-';
        if (!piece.empty() && (piece.front() == '-' || piece.front() == '+'))
            piece.remove_prefix(1);
        // Modulo 256 as it goes: any length of digits reads without overflow.
        unsigned value = 0;
        for (char c : piece) {
            if (c < '0' || c > '9')
                break;
            value = (value * 10 + static_cast<unsigned>(c - '0')) & 0xFFu;
        }
        // A negative number wraps round: "-1" gives 256 - 1 = 255, while "300" runs through 3 and
        // 30 to 300 & 255 = 44.
        part = static_cast<std::uint8_t>(negative ? (0x100u - value) & 0xFFu : value);
        // The parts not reached keep their 0, so "7" reads as 7,0,0.
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    return {parts[0], parts[1], parts[2]};
}

}  // namespace plover51
