#pragma once
// Token nodes: the elements of macro bodies, of call arguments and of text
// being expanded, and how a list of them renders as text.

#include "toolchain/common/suite_string.h"

#include <list>
#include <memory>
#include <string>
#include <string_view>

namespace mendle_core {

using toolchain::String;

String makeString(std::string_view text);

// The macro names whose expansion produced a node, innermost first.
struct ChainLink;
using Chain = std::shared_ptr<const ChainLink>;
struct ChainLink {
    String name;
    Chain outer;
};
bool chainHolds(const Chain &chain, const String &name);

struct TokenNode;
using NodeList = std::list<TokenNode>;

struct TokenNode {
    enum class Kind { Leaf, Call, Group };

    Kind kind = Kind::Leaf;
    String name;         // leaf text or call name; absent for a group
    NodeList arguments;  // a call's argument groups, a group's elements
    Chain chain;

    static TokenNode leaf(std::string_view text);
    static TokenNode call(std::string_view name);
    static TokenNode group();

    // Arguments of a call, elements of a group, 0 for a leaf.
    int argumentCount() const { return static_cast<int>(arguments.size()); }
};

// Appends a text by the joining rule: one blank between a text that ends
// with a letter, digit or '_' and one that begins with one.
void joinAppend(std::string &out, std::string_view text);

// The text of a list: leaves as they stand, calls as name(group,group),
// groups as their elements, all joined by the joining rule.
std::string render(const NodeList &list);

}  // namespace mendle_core
