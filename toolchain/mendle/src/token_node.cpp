/*
 * Builds lists of token nodes inside an arena and renders them back to text. Nodes and chain links
 * refer to each other by index, so they stay linked when the vectors grow and move. Nodes are made
 * first and then appended to a list or to a parent's arguments; renderInto() walks those lists
 * recursively, and joinAppend() keeps neighbouring words apart.
 */
#include "token_node.h"

#include "token.h"

#include <cstring>

namespace mendle_core {

// Slot 0 is a placeholder, so that index 0 can mean the empty chain; clear() keeps it.
NodeArena::NodeArena() { links_.push_back({}); }

NodeIndex NodeArena::make(TokenNode::Kind kind, std::string_view name, std::uint32_t chain)
{
    // Growing nodes_ may move every node, so a TokenNode reference held across this call can
    // dangle; its index stays good.
    TokenNode &node = nodes_.emplace_back();
    node.kind = kind;
    node.name = name;
    node.chain = chain;
    return static_cast<NodeIndex>(nodes_.size() - 1);
}

void NodeArena::append(NodeList &list, NodeIndex node)
{
    if (list.first == kNoNode)
        list.first = node;
    else
        nodes_[list.last].next = node;
    list.last = node;
}

int NodeArena::argumentCount(NodeIndex node) const
{
    int count = 0;
    for (NodeIndex i = nodes_[node].arguments.first; i != kNoNode; i = nodes_[i].next)
        ++count;
    return count;
}

std::uint32_t NodeArena::link(std::string_view name, std::uint32_t outer)
{
    links_.push_back({name, outer});
    return static_cast<std::uint32_t>(links_.size() - 1);
}

bool NodeArena::chainHolds(std::uint32_t chain, std::string_view name) const
{
    for (; chain != 0; chain = links_[chain].outer)
        if (sameText(links_[chain].name, name))
            return true;
    return false;
}

void NodeArena::ownTexts()
{
    for (TokenNode &node : nodes_) {
        if (node.name.empty())
            continue;
        // Each text has its own heap block, so the views into it survive the growth of texts_.
        auto &text = texts_.emplace_back(new char[node.name.size()]);
        std::memcpy(text.get(), node.name.data(), node.name.size());
        node.name = std::string_view(text.get(), node.name.size());
    }
}

void NodeArena::clear()
{
    nodes_.clear();
    links_.resize(1);
    texts_.clear();
}

void joinAppend(std::string &out, std::string_view text)
{
    // "a" then "b" gives "a b", while "a" then "+" gives "a+".
    if (!out.empty() && !text.empty() && isWordChar(out.back()) && isWordChar(text.front()))
        out += ' ';
    out += text;
}

void renderInto(std::string &out, const NodeArena &arena, const NodeList &list)
{
    for (NodeIndex i = list.first; i != kNoNode; i = arena[i].next) {
        const TokenNode &node = arena[i];
        switch (node.kind) {
        case TokenNode::Kind::Leaf: joinAppend(out, node.name); break;
        case TokenNode::Kind::Call: {
            joinAppend(out, node.name);
            out += '(';
            // Each argument is a group node, and the comma goes before all but the first. A call
            // with one empty group renders as "f()", just like a call with none.
            for (NodeIndex group = node.arguments.first; group != kNoNode; group = arena[group].next) {
                if (group != node.arguments.first)
                    out += ',';
                renderInto(out, arena, arena[group].arguments);
            }
            out += ')';
            break;
        }
        case TokenNode::Kind::Group:
            // The joining rule gives the same text whether a group is rendered
            // alone and then joined, or element by element in place.
            renderInto(out, arena, node.arguments);
            break;
        }
    }
}

std::string render(const NodeArena &arena, const NodeList &list)
{
    std::string out;
    renderInto(out, arena, list);
    return out;
}

}  // namespace mendle_core
