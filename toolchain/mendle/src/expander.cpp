#include "expander.h"

#include "toolchain/common/error_codes.h"

#include <iterator>

namespace mendle_core {

Expansion Expander::expand(NodeList &list)
{
    made_ = 0;
    macro_.clear();
    std::string named = !list.empty() && list.front().name.CStr() ? list.front().name.CStr() : "";
    int code = expandList(list, 0);
    // Running out of room is laid to the macro the text named.
    if (code == toolchain::ERR_MEMORY)
        macro_ = named;
    return Expansion{code, code ? macro_ : std::string()};
}

int Expander::expandList(NodeList &list, int depth)
{
    if (depth > kMaxDepth)
        return toolchain::ERR_MEMORY;
    for (auto it = list.begin(); it != list.end();) {
        TokenNode &node = *it;
        // Arguments are expanded before they are substituted.
        if (!node.arguments.empty()) {
            if (int code = expandList(node.arguments, depth + 1))
                return code;
        }
        const MacroRecord *macro =
            node.kind == TokenNode::Kind::Group || !node.name.CStr() ? nullptr : table_.find(node.name.CStr());
        if (macro == nullptr) {
            ++it;
            continue;
        }
        macro_ = node.name.CStr();
        if (chainHolds(node.chain, node.name))
            return toolchain::ERR_CYCLIC_MACRO;
        if (node.argumentCount() != static_cast<int>(macro->parameterCount()))
            return toolchain::ERR_PARAM_COUNT;

        Chain chain = std::make_shared<const ChainLink>(ChainLink{macro->name, node.chain});
        std::vector<const NodeList *> arguments;
        for (const TokenNode &group : node.arguments)
            arguments.push_back(&group.arguments);
        NodeList replacement;
        Substitution substitution{*macro, arguments};
        if (!copy(replacement, macro->body, &substitution, chain))
            return toolchain::ERR_MEMORY;

        // The replacement takes the node's place and is scanned again.
        auto next = std::next(it);
        auto first = replacement.begin();
        bool empty = replacement.empty();
        list.splice(next, replacement);
        list.erase(it);
        it = empty ? next : first;
    }
    return 0;
}

// A copy of a list, every node carrying the chain. With a substitution
// (a macro's body and a call's arguments), each node named like a parameter
// (a call so named with its arguments) gives way to the elements of that
// argument, which are not matched against the parameters again.
bool Expander::copy(NodeList &out, const NodeList &from, const Substitution *substitution, const Chain &chain)
{
    for (const TokenNode &node : from) {
        if (substitution && node.kind != TokenNode::Kind::Group && node.name.CStr()) {
            int index = substitution->macro.parameterIndex(node.name);
            if (index >= 0) {
                if (!copy(out, *substitution->arguments[static_cast<std::size_t>(index)], nullptr, chain))
                    return false;
                continue;
            }
        }
        if (++made_ > kMaxNodes || room_ == 0)
            return false;
        --room_;
        TokenNode &made = out.emplace_back();
        made.kind = node.kind;
        made.name = node.name;
        made.chain = chain;
        if (!copy(made.arguments, node.arguments, substitution, chain))
            return false;
    }
    return true;
}

}  // namespace mendle_core
