#pragma once
// Expands the macro references and calls in a list of token nodes: the
// arguments first, then the macro, whose replacement is scanned again.

#include "macro_table.h"

#include <string>
#include <string_view>
#include <vector>

namespace mendle_core {

struct Expansion {
    int code = 0;       // 0, or -2003, -2005 (reported, the run goes on), -2001
    std::string macro;  // the macro an error concerns
};

class Expander {
public:
    // room: the nodes the run's expansions may still make, taken from as
    // nodes are made.
    Expander(const MacroTable &table, std::size_t &room) : table_(table), room_(room) {}

    // Expands in place, the replacements made in the list's arena. On an
    // error the list stays as far as it was expanded.
    Expansion expand(NodeArena &arena, NodeList &list);

    // Bounds that a hostile source could otherwise push past the memory and
    // the stack: nodes made by one expansion, and the nesting of its lists.
    static constexpr std::size_t kMaxNodes = std::size_t{1} << 18;
    static constexpr int kMaxDepth = 1000;
    // And the nodes made by all expansions of a run: a few lines each near
    // the bound of one would otherwise run for minutes. The room grows
    // with every byte of source read, so long sources are not cut short.
    static constexpr std::size_t kRunNodes = std::size_t{1} << 20;
    static constexpr std::size_t kNodesPerSourceByte = 64;

private:
    // A list being expanded: the caller's, or the arguments of a node of
    // the arena (found again by index, as the arena grows meanwhile).
    struct ListAt {
        NodeList *root;
        NodeIndex owner;
    };
    NodeList &listAt(const ListAt &at) { return at.root ? *at.root : (*arena_)[at.owner].arguments; }
    int expandList(ListAt at, int depth);
    struct Substitution {
        const MacroRecord &macro;
        const std::vector<NodeList> &arguments;
    };
    bool copy(NodeList &out, const NodeArena &from, const NodeList &list, const Substitution *substitution,
              std::uint32_t chain);

    const MacroTable &table_;
    std::size_t &room_;
    NodeArena *arena_ = nullptr;
    std::size_t made_ = 0;
    std::string_view macro_;
    std::vector<NodeList> arguments_;  // of the call being replaced
};

}  // namespace mendle_core
