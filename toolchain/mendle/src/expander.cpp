#include "expander.h"

#include "toolchain/common/error_codes.h"

namespace mendle_core {

Expansion Expander::expand(NodeArena &arena, NodeList &list)
{
    arena_ = &arena;
    made_ = 0;
    macro_ = {};
    // A view of the named text, which outlives the nodes' moves.
    const std::string_view named = list.empty() ? std::string_view() : arena[list.first].name;
    int code = expandList(ListAt{&list, kNoNode}, 0);
    // Running out of room is laid to the macro the text named.
    if (code == toolchain::ERR_MEMORY)
        return Expansion{code, std::string(named)};
    return Expansion{code, code ? std::string(macro_) : std::string()};
}

int Expander::expandList(ListAt at, int depth)
{
    if (depth > kMaxDepth)
        return toolchain::ERR_MEMORY;
    NodeArena &arena = *arena_;
    NodeIndex previous = kNoNode;
    for (NodeIndex it = listAt(at).first; it != kNoNode;) {
        // Arguments are expanded before they are substituted.
        if (!arena[it].arguments.empty()) {
            if (int code = expandList(ListAt{nullptr, it}, depth + 1))
                return code;
        }
        const TokenNode node = arena[it];
        const MacroRecord *macro = node.kind == TokenNode::Kind::Group ? nullptr : table_.find(node.name);
        if (macro == nullptr) {
            previous = it;
            it = node.next;
            continue;
        }
        macro_ = node.name;
        if (arena.chainHolds(node.chain, node.name))
            return toolchain::ERR_CYCLIC_MACRO;
        if (arena.argumentCount(it) != static_cast<int>(macro->parameterCount()))
            return toolchain::ERR_PARAM_COUNT;

        const std::uint32_t chain = arena.link(macro->name, node.chain);
        arguments_.clear();
        for (NodeIndex group = node.arguments.first; group != kNoNode; group = arena[group].next)
            arguments_.push_back(arena[group].arguments);
        NodeList replacement;
        Substitution substitution{*macro, arguments_};
        if (!copy(replacement, macro->nodes, macro->body, &substitution, chain))
            return toolchain::ERR_MEMORY;

        // The replacement takes the node's place and is scanned again.
        NodeList &list = listAt(at);
        const NodeIndex after = replacement.empty() ? node.next : replacement.first;
        if (previous == kNoNode)
            list.first = after;
        else
            arena[previous].next = after;
        if (!replacement.empty())
            arena[replacement.last].next = node.next;
        if (node.next == kNoNode)
            list.last = replacement.empty() ? previous : replacement.last;
        it = after;
    }
    return 0;
}

// A copy of a list, every node carrying the chain. With a substitution
// (a macro's body and a call's arguments), each node named like a parameter
// (a call so named with its arguments) gives way to the elements of that
// argument, which are not matched against the parameters again. The list
// copied from may lie in the arena copied to: nodes are found by index.
bool Expander::copy(NodeList &out, const NodeArena &from, const NodeList &list, const Substitution *substitution,
                    std::uint32_t chain)
{
    NodeArena &arena = *arena_;
    for (NodeIndex i = list.first; i != kNoNode; i = from[i].next) {
        const TokenNode node = from[i];
        if (substitution && node.kind != TokenNode::Kind::Group) {
            const int index = substitution->macro.parameterOf[i];
            if (index >= 0) {
                if (!copy(out, arena, substitution->arguments[static_cast<std::size_t>(index)], nullptr, chain))
                    return false;
                continue;
            }
        }
        if (++made_ > kMaxNodes || room_ == 0)
            return false;
        --room_;
        const NodeIndex made = arena.make(node.kind, node.name, chain);
        arena.append(out, made);
        if (!node.arguments.empty()) {
            NodeList arguments;
            if (!copy(arguments, from, node.arguments, substitution, chain))
                return false;
            arena[made].arguments = arguments;
        }
    }
    return true;
}

}  // namespace mendle_core
