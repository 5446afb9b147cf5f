#include "token_node.h"

#include "token.h"

namespace mendle_core {

namespace {
void renderInto(std::string &out, const NodeList &list);

void renderNode(std::string &out, const TokenNode &node)
{
    switch (node.kind) {
    case TokenNode::Kind::Leaf:
        if (node.name.CStr())
            joinAppend(out, node.name.CStr());
        break;
    case TokenNode::Kind::Call: {
        if (node.name.CStr())
            joinAppend(out, node.name.CStr());
        out += '(';
        bool first = true;
        for (const TokenNode &group : node.arguments) {
            if (!first)
                out += ',';
            first = false;
            renderNode(out, group);
        }
        out += ')';
        break;
    }
    case TokenNode::Kind::Group:
        // The joining rule gives the same text whether a group is rendered
        // alone and then joined, or element by element in place.
        renderInto(out, node.arguments);
        break;
    }
}

void renderInto(std::string &out, const NodeList &list)
{
    for (const TokenNode &node : list)
        renderNode(out, node);
}
}  // namespace

String makeString(std::string_view text)
{
    // Token texts are short: most need no heap copy on the way.
    char shortText[256];
    if (text.size() < sizeof shortText) {
        text.copy(shortText, text.size());
        shortText[text.size()] = '\0';
        return String(shortText);
    }
    return String(std::string(text).c_str());
}

bool chainHolds(const Chain &chain, const String &name)
{
    for (const ChainLink *link = chain.get(); link != nullptr; link = link->outer.get())
        if (link->name.Equals(name))
            return true;
    return false;
}

TokenNode TokenNode::leaf(std::string_view text)
{
    TokenNode node;
    node.name = makeString(text);
    return node;
}

TokenNode TokenNode::call(std::string_view name)
{
    TokenNode node;
    node.kind = Kind::Call;
    node.name = makeString(name);
    return node;
}

TokenNode TokenNode::group()
{
    TokenNode node;
    node.kind = Kind::Group;
    return node;
}

void joinAppend(std::string &out, std::string_view text)
{
    if (!out.empty() && !text.empty() && isWordChar(out.back()) && isWordChar(text.front()))
        out += ' ';
    out += text;
}

std::string render(const NodeList &list)
{
    std::string out;
    renderInto(out, list);
    return out;
}

}  // namespace mendle_core
