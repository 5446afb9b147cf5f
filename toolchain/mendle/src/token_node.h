#pragma once
// Token nodes: the elements of macro bodies, of call arguments and of text
// being expanded, and how a list of them renders as text. The nodes of one
// text live in an arena and link to each other by index: an expansion makes
// thousands of them, and none needs a heap block or a copy of its text.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mendle_core {

using NodeIndex = std::uint32_t;
inline constexpr NodeIndex kNoNode = UINT32_MAX;

// The first and last node of a list; the nodes link to the next one.
struct NodeList {
    NodeIndex first = kNoNode;
    NodeIndex last = kNoNode;

    bool empty() const { return first == kNoNode; }
};

struct TokenNode {
    enum class Kind : std::uint8_t { Leaf, Call, Group };

    Kind kind = Kind::Leaf;
    std::string_view name;  // leaf text or call name; empty for a group
    NodeList arguments;     // a call's argument groups, a group's elements
    NodeIndex next = kNoNode;
    std::uint32_t chain = 0;  // the macros whose expansion made it (0: none)
};

// The nodes of one text. Names are views: into the source being parsed, or
// into texts the arena keeps itself (ownTexts).
class NodeArena {
public:
    NodeArena();

    TokenNode &operator[](NodeIndex index) { return nodes_[index]; }
    const TokenNode &operator[](NodeIndex index) const { return nodes_[index]; }

    // A text ends at its first NUL, as it always has in macro texts.
    NodeIndex leaf(std::string_view text) { return make(TokenNode::Kind::Leaf, upToNul(text), 0); }
    NodeIndex call(std::string_view name) { return make(TokenNode::Kind::Call, upToNul(name), 0); }
    NodeIndex group() { return make(TokenNode::Kind::Group, {}, 0); }
    NodeIndex make(TokenNode::Kind kind, std::string_view name, std::uint32_t chain);

    // The list must not lie in this arena's nodes (use appendArgument).
    void append(NodeList &list, NodeIndex node);
    void appendArgument(NodeIndex parent, NodeIndex node) { append(nodes_[parent].arguments, node); }

    std::size_t size() const { return nodes_.size(); }

    // Arguments of a call, elements of a group, 0 for a leaf.
    int argumentCount(NodeIndex node) const;

    // The macro names whose expansion produced a node, innermost first:
    // link 0 is the empty chain.
    std::uint32_t link(std::string_view name, std::uint32_t outer);
    bool chainHolds(std::uint32_t chain, std::string_view name) const;

    // Copies every name into the arena, so the nodes outlive their source.
    void ownTexts();
    // Drops every node and link; keeps the room for the next text.
    void clear();

private:
    // Texts are short: a loop beats a call of memchr.
    static std::string_view upToNul(std::string_view text)
    {
        std::size_t length = 0;
        while (length < text.size() && text[length] != '\0')
            ++length;
        return text.substr(0, length);
    }

    struct ChainLink {
        std::string_view name;
        std::uint32_t outer = 0;
    };
    std::vector<TokenNode> nodes_;
    std::vector<ChainLink> links_;
    std::vector<std::unique_ptr<char[]>> texts_;
};

// Appends a text by the joining rule: one blank between a text that ends
// with a letter, digit or '_' and one that begins with one.
void joinAppend(std::string &out, std::string_view text);

// The text of a list: leaves as they stand, calls as name(group,group),
// groups as their elements, all joined by the joining rule.
void renderInto(std::string &out, const NodeArena &arena, const NodeList &list);
std::string render(const NodeArena &arena, const NodeList &list);

}  // namespace mendle_core
