// The main IDE's workspace file (a ".wsp" profile). Any bytes read as a
// tree or as nothing; a tree read, written and read again writes the same
// text; every value decodes as bytes, an integer or a flag or refuses.

#include "plover51/shell/workspace_tree.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const std::optional<plover51::WorkspaceNode> root = plover51::ReadWorkspaceProfile(text);
    if (!root)
        return 0;
    std::function<void(const plover51::WorkspaceNode &)> decode = [&](const plover51::WorkspaceNode &node) {
        for (const auto &[name, value] : node.values()) {
            (void)node.bytesValue(name);
            (void)node.intValue(name);
            (void)node.flagValue(name);
            if (const auto bytes = plover51::DecodeWorkspaceBytes(value))
                (void)plover51::DecodeWindowPlacement(*bytes);
        }
        for (const plover51::WorkspaceNode &child : node.children())
            decode(child);
    };
    decode(*root);
    const std::string once = plover51::WriteWorkspaceProfile(*root);
    const std::optional<plover51::WorkspaceNode> again = plover51::ReadWorkspaceProfile(once);
    if (!again || plover51::WriteWorkspaceProfile(*again) != once)
        std::abort();
    return 0;
}
