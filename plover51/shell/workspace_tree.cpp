/*
 * Holds the workspace tree in memory and turns it into profile text and back. Values and children
 * sit in vectors that keep their order, while maps from lower-cased names give each one's index,
 * so a lookup needs no scan. Integers, flags and bytes all end as text through setValue and come
 * back through value, which yields nothing for an absent name. Writing walks the tree parent
 * first; reading starts at the root section and follows the child entries down. Window placements
 * and caret positions are packed by free functions that never touch a node.
 */
#include "plover51/shell/workspace_tree.h"

#include "platform/profile_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <set>

namespace plover51 {

namespace {

bool sameName(std::string_view a, std::string_view b)
{
    // The size test must come first, since std::equal takes its length from a alone and would run
    // past a shorter b. The casts matter because std::tolower is undefined for negative char
    // values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string folded(std::string_view name)
{
    std::string text(name);
    for (char &c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

constexpr char ChildKey[] = "ptn_Child";

}  // namespace

std::optional<std::string> WorkspaceNode::value(std::string_view name) const
{
    const auto found = valueIndex_.find(folded(name));
    if (found == valueIndex_.end())
        return std::nullopt;
    return values_[found->second].second;
}

void WorkspaceNode::setValue(std::string_view name, std::string text)
{
    // The size passed in is the index the new entry will get, so the append must follow directly.
    // Setting an existing name under another case replaces the text but keeps the first spelling
    // and position.
    const auto [at, added] = valueIndex_.try_emplace(folded(name), values_.size());
    if (added)
        values_.emplace_back(std::string(name), std::move(text));
    else
        values_[at->second].second = std::move(text);
}

// The returned reference lives in a vector: adding another child to the same node may move it, so
// finish with one child before asking for the next.
WorkspaceNode &WorkspaceNode::child(std::string_view name)
{
    const auto [at, added] = childIndex_.try_emplace(folded(name), children_.size());
    if (added)
        children_.emplace_back(std::string(name));
    return children_[at->second];
}

const WorkspaceNode *WorkspaceNode::findChild(std::string_view name) const
{
    const auto found = childIndex_.find(folded(name));
    return found == childIndex_.end() ? nullptr : &children_[found->second];
}

void WorkspaceNode::setInt(std::string_view name, long long value) { setValue(name, std::to_string(value)); }

std::optional<long long> WorkspaceNode::intValue(std::string_view name) const
{
    const std::optional<std::string> text = value(name);
    if (!text)
        return std::nullopt;
    long long number = 0;
    const char *begin = text->data();
    const char *end = begin + text->size();
    // Parsing stops at the first character that isn't part of the number, so "12x" gives 12.
    // Leading blanks, a plus sign, empty text or a number too large for long long give nothing.
    const auto [at, error] = std::from_chars(begin, end, number);
    if (error != std::errc() || at == begin)
        return std::nullopt;
    return number;
}

void WorkspaceNode::setFlag(std::string_view name, bool value) { setValue(name, value ? "True" : "False"); }

std::optional<bool> WorkspaceNode::flagValue(std::string_view name) const
{
    const std::optional<std::string> text = value(name);
    if (!text)
        return std::nullopt;
    // Text other than "true" in any case counts as false; only an absent value gives nothing.
    return sameName(*text, "TRUE");
}

void WorkspaceNode::setBytes(std::string_view name, std::string_view bytes)
{
    const std::string letters = EncodeWorkspaceBytes(bytes);
    if (letters.size() <= WorkspacePieceLetters) {
        setValue(name, letters);
        return;
    }
    // Rounds up: 150 bytes make 300 letters, and (300 + 249) / 250 = 2 pieces, of 250 and 50
    // letters.
    const std::size_t pieces = (letters.size() + WorkspacePieceLetters - 1) / WorkspacePieceLetters;
    setInt(std::string(name) + "_BinCount", static_cast<long long>(pieces));
    for (std::size_t i = 0; i < pieces; ++i)
        setValue(std::string(name) + "_BinVal" + std::to_string(i),
                 letters.substr(i * WorkspacePieceLetters, WorkspacePieceLetters));
}

std::optional<std::string> WorkspaceNode::bytesValue(std::string_view name) const
{
    // A whole value takes precedence over pieces, and if it doesn't decode the result is nothing,
    // without a look at the pieces. An empty value decodes to an empty string, which differs from
    // nothing.
    if (const std::optional<std::string> whole = value(name))
        return DecodeWorkspaceBytes(*whole);
    const std::optional<long long> pieces = intValue(std::string(name) + "_BinCount");
    if (!pieces || *pieces <= 0)
        return std::nullopt;
    std::string letters;
    // One absent piece voids the whole value, so a caller never gets truncated bytes. Decoding
    // waits until the pieces are joined.
    for (long long i = 0; i < *pieces; ++i) {
        const std::optional<std::string> piece = value(std::string(name) + "_BinVal" + std::to_string(i));
        if (!piece)
            return std::nullopt;
        letters += *piece;
    }
    return DecodeWorkspaceBytes(letters);
}

std::string EncodeWorkspaceBytes(std::string_view bytes)
{
    std::string letters;
    letters.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Low nibble first: byte 44 (0x2C) becomes "MC", as 12 gives "M" and 2 gives "C".
        letters += static_cast<char>('A' + (byte & 0x0F));
        letters += static_cast<char>('A' + (byte >> 4));
    }
    return letters;
}

std::optional<std::string> DecodeWorkspaceBytes(std::string_view letters)
{
    if (letters.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(letters.size() / 2);
    for (std::size_t i = 0; i < letters.size(); i += 2) {
        const int low = letters[i] - 'A';
        const int high = letters[i + 1] - 'A';
        if (low < 0 || low > 15 || high < 0 || high > 15)
            return std::nullopt;
        bytes += static_cast<char>(low | (high << 4));
    }
    return bytes;
}

std::string WriteWorkspaceProfile(const WorkspaceNode &root)
{
    platform::ProfileFileWriter writer;
    // A std::function rather than a plain lambda, because the body calls itself by name.
    std::function<void(const WorkspaceNode &, const std::string &)> write = [&](const WorkspaceNode &node,
                                                                                const std::string &section) {
        // A copy, so the child entries can be added for the file without becoming values of the
        // node.
        std::vector<std::pair<std::string, std::string>> entries = node.values();
        for (std::size_t i = 0; i < node.children().size(); ++i)
            entries.emplace_back(ChildKey + std::to_string(i + 1), node.children()[i].name());
        writer.section(section, entries);
        for (const WorkspaceNode &c : node.children())
            write(c, section + "." + c.name());
    };
    write(root, root.name());
    return writer.text();
}

std::optional<WorkspaceNode> ReadWorkspaceProfile(std::string_view text)
{
    const platform::ProfileFile file = platform::ProfileFile::parse(text);
    if (!file.hasSection(WorkspaceRootName))
        return std::nullopt;
    // Each section is read once, however often it is listed as a child:
    // a file that lists one child many times on many levels stays cheap.
    std::set<std::string> sectionsRead;
    std::function<void(WorkspaceNode &, const std::string &)> read = [&](WorkspaceNode &node,
                                                                         const std::string &section) {
        if (!sectionsRead.insert(folded(section)).second)
            return;
        // Child names are gathered first and followed once the node's own entries are done. Their
        // order is that of the entries; the number in the key isn't used for sorting.
        std::vector<std::string> children;
        for (auto &[key, value] : file.entries(section)) {
            const std::string_view k = key;
            // The array size includes the closing zero, hence the - 1. At least one digit must
            // follow the prefix: "ptn_Child12" names a child, while "ptn_Child" and "ptn_ChildX"
            // stay ordinary values.
            if (k.size() > sizeof ChildKey - 1 && sameName(k.substr(0, sizeof ChildKey - 1), ChildKey) &&
                std::all_of(k.begin() + sizeof ChildKey - 1, k.end(), [](char c) { return c >= '0' && c <= '9'; }))
                children.push_back(value);
            else
                node.setValue(key, value);
        }
        // A listed child with an empty name or no section of its own is dropped without failing
        // the read. Recursing into the reference from child() is sound because this node gains no
        // further child until the call returns.
        for (const std::string &name : children)
            if (!name.empty() && file.hasSection(section + "." + name))
                read(node.child(name), section + "." + name);
    };
    WorkspaceNode root(WorkspaceRootName);
    read(root, WorkspaceRootName);
    return root;
}

std::string EncodeWindowPlacement(const WindowPlacement &p)
{
    // Eleven fields of four bytes make the 44. The flags are written as 0 and both the minimised
    // and maximised positions as -1, since WindowPlacement doesn't carry them.
    const int fields[11] = {
        static_cast<int>(WindowPlacementBytes), 0, p.showCmd, -1, -1, -1, -1, p.left, p.top, p.right, p.bottom};
    std::string bytes;
    for (int field : fields) {
        // Going through unsigned makes the shifts well defined for negative coordinates; -1
        // becomes four 0xFF bytes.
        const auto value = static_cast<std::uint32_t>(field);
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((value >> shift) & 0xFF);
    }
    return bytes;
}

std::optional<WindowPlacement> DecodeWindowPlacement(std::string_view bytes)
{
    if (bytes.size() != WindowPlacementBytes)
        return std::nullopt;
    // Reads field i from its highest byte down, so the result doesn't depend on the machine's byte
    // order.
    auto field = [&](int i) {
        std::uint32_t value = 0;
        for (int b = 3; b >= 0; --b)
            value = (value << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i * 4 + b)]);
        return static_cast<int>(value);
    };
    // The stored length must agree as well as the actual size. Flags and the minimised and
    // maximised positions are ignored, and the show state is passed on without a range check.
    if (field(0) != static_cast<int>(WindowPlacementBytes))
        return std::nullopt;
    return WindowPlacement{field(2), field(7), field(8), field(9), field(10)};
}

long long EncodeCursorPos(int line, int column)
{
    const auto clamp = [](int v) { return static_cast<long long>(std::clamp(v, 0, 0xFFFF)); };
    return clamp(column) * 65536 + clamp(line);
}

std::pair<int, int> DecodeCursorPos(long long value)
{
    // The pair is line, then column: 327690 gives back 10 and 5. Bits above the low 32 are
    // discarded.
    return {static_cast<int>(value & 0xFFFF), static_cast<int>((value >> 16) & 0xFFFF)};
}

}  // namespace plover51
