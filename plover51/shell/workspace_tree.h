#pragma once
// The workspace as a tree of named nodes, each with named text values and
// ordered children, and the value encodings both of its storages use:
// decimal integers, "True"/"False" flags, and bytes as two capital letters
// each ("A" plus the low nibble, then "A" plus the high one), split into
// numbered pieces past 250 letters. The file storage writes the tree as a
// profile (INI) file: one section per node, named by the node names from
// the root joined with ".", its children listed as "ptn_Child1", ...

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace plover51 {

inline constexpr char WorkspaceRootName[] = "WorkState_v1_1";
// Encoded values longer than this are stored in pieces.
inline constexpr std::size_t WorkspacePieceLetters = 250;

class WorkspaceNode {
public:
    explicit WorkspaceNode(std::string name = {}) : name_(std::move(name)) {}

    const std::string &name() const { return name_; }
    const std::vector<std::pair<std::string, std::string>> &values() const { return values_; }
    const std::vector<WorkspaceNode> &children() const { return children_; }

    // Names compare without regard to case, as both storages do.
    std::optional<std::string> value(std::string_view name) const;
    void setValue(std::string_view name, std::string text);
    // The child of that name, made (last) when there is none.
    WorkspaceNode &child(std::string_view name);
    const WorkspaceNode *findChild(std::string_view name) const;

    void setInt(std::string_view name, long long value);
    std::optional<long long> intValue(std::string_view name) const;
    void setFlag(std::string_view name, bool value);
    std::optional<bool> flagValue(std::string_view name) const;
    // Bytes, in pieces when encoded longer than 250 letters.
    void setBytes(std::string_view name, std::string_view bytes);
    std::optional<std::string> bytesValue(std::string_view name) const;

private:
    std::string name_;
    std::vector<std::pair<std::string, std::string>> values_;
    std::vector<WorkspaceNode> children_;
    // Folded names to their place in values_ and children_: a node read
    // from a file may have thousands of either.
    std::unordered_map<std::string, std::size_t> valueIndex_;
    std::unordered_map<std::string, std::size_t> childIndex_;
};

std::string EncodeWorkspaceBytes(std::string_view bytes);
// Nothing for an odd length or a letter outside "A" to "P".
std::optional<std::string> DecodeWorkspaceBytes(std::string_view letters);

// The tree as a profile file, and back; nothing when the text has no root
// section.
std::string WriteWorkspaceProfile(const WorkspaceNode &root);
std::optional<WorkspaceNode> ReadWorkspaceProfile(std::string_view text);

// A window's placement in the 44-byte form the workspace keeps: length,
// flags, show state (1 normal, 2 minimised, 3 maximised), minimised and
// maximised positions, and the normal rectangle, each a little-endian
// 32-bit integer.
struct WindowPlacement {
    int showCmd = 1;
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const WindowPlacement &) const = default;
};
inline constexpr std::size_t WindowPlacementBytes = 44;
std::string EncodeWindowPlacement(const WindowPlacement &placement);
std::optional<WindowPlacement> DecodeWindowPlacement(std::string_view bytes);

// "CursorPos": the caret line in the low 16 bits, the column in the high.
long long EncodeCursorPos(int line, int column);
std::pair<int, int> DecodeCursorPos(long long value);

}  // namespace plover51
