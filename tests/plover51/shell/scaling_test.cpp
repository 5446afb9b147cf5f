// The main IDE's readers of its own stored files stay linear in their
// size: workspaces, the settings database, error files and map files.
#include "plover51/shell/error_file.h"
#include "plover51/shell/settings_database.h"
#include "plover51/shell/workspace_tree.h"
#include "toolchain/common/line_map.h"

#include "tests/support/scaling.h"

#include <cmath>
#include <cstdio>

using namespace plover51;
using suite_test::ScalingCase;

// A namespace of its own: test files may be compiled together.
namespace shell_scaling {

std::string numbered(const char *name, std::size_t i) { return name + std::to_string(i); }

// A workspace of n open documents, each a section with a frame below it,
// restored as the workspace manager walks it: each document and frame by
// its numbered name.
std::function<void()> workspaceDocuments(std::size_t n)
{
    WorkspaceNode root(WorkspaceRootName);
    WorkspaceNode &documents = root.child("Frames").child("ChildFrames");
    for (std::size_t i = 0; i < n; ++i) {
        WorkspaceNode &frame = documents.child(numbered("Document-", i)).child("ViewFrame-0");
        frame.setValue("DocPathName", numbered("/work/source", i) + ".asm");
        frame.setInt("CursorPos", static_cast<long long>(i));
        frame.setBytes("WindowPlacement", EncodeWindowPlacement({1, 0, 0, 400, 300}));
    }
    const std::string text = WriteWorkspaceProfile(root);
    return [text, n] {
        const std::optional<WorkspaceNode> read = ReadWorkspaceProfile(text);
        const WorkspaceNode *documents = read->findChild("Frames")->findChild("ChildFrames");
        std::size_t found = 0;
        for (std::size_t i = 0; const WorkspaceNode *document = documents->findChild(numbered("document-", i)); ++i)
            found += document->findChild("viewframe-0")->bytesValue("WindowPlacement").has_value();
        EXPECT_EQ(found, n);
    };
}

// One node of n values, each read by name, as the open projects are.
std::function<void()> workspaceValues(std::size_t n)
{
    WorkspaceNode root(WorkspaceRootName);
    WorkspaceNode &layout = root.child("WindowLayout");
    for (std::size_t i = 0; i < n; ++i)
        layout.setValue(numbered("Project", i), numbered("/work/project", i) + ".zpr");
    const std::string text = WriteWorkspaceProfile(root);
    return [text, n] {
        const std::optional<WorkspaceNode> read = ReadWorkspaceProfile(text);
        const WorkspaceNode *layout = read->findChild("windowlayout");
        std::size_t found = 0;
        for (std::size_t i = 0; i < n; ++i)
            found += layout->value(numbered("project", i)).has_value();
        EXPECT_EQ(found, n);
    };
}

// One value of n bytes, stored in pieces of 250 letters.
std::function<void()> workspaceBytes(std::size_t n)
{
    WorkspaceNode root(WorkspaceRootName);
    root.setBytes("DockState", std::string(n, '\x5A'));
    const std::string text = WriteWorkspaceProfile(root);
    return [text, n] { EXPECT_EQ(ReadWorkspaceProfile(text)->bytesValue("DockState")->size(), n); };
}

// Nodes nested as deep as a text of n bytes allows (a node's section name
// holds every name above it, so the text grows with the square of the
// depth).
std::function<void()> workspaceDepth(std::size_t n)
{
    const auto depth = static_cast<std::size_t>(std::sqrt(static_cast<double>(n)));
    WorkspaceNode root(WorkspaceRootName);
    WorkspaceNode *node = &root;
    for (std::size_t i = 0; i < depth; ++i)
        node = &node->child("n");
    node->setValue("Deepest", "1");
    const std::string text = WriteWorkspaceProfile(root);
    return [text, depth] {
        const std::optional<WorkspaceNode> read = ReadWorkspaceProfile(text);
        const WorkspaceNode *node = &*read;
        for (std::size_t i = 0; i < depth; ++i)
            node = node->findChild("n");
        EXPECT_EQ(node->value("deepest"), "1");
    };
}

// A settings database of n breakpoints and n watches.
std::function<void()> settingsDatabase(std::size_t n)
{
    BreakpointList breakpoints;
    WatchList watches;
    for (std::size_t i = 0; i < n; ++i) {
        breakpoints.push_back(std::make_unique<CBreakpoint>(numbered("/work/source", i % 50) + ".asm",
                                                            static_cast<int>(i)));
        watches.push_back(std::make_unique<MEMVAL>(nullptr, IDataSpace, numbered("counter", i),
                                                   static_cast<std::uint16_t>(i % 256), "", -1, 0, 0));
    }
    const std::vector<std::uint8_t> bytes = writeSettingsDatabase(breakpoints, watches, "asm", "c");
    return [bytes, n] {
        const SettingsDatabaseContent content = readSettingsDatabase(bytes, nullptr);
        EXPECT_EQ(content.watches.size(), n);
    };
}

// The absolute assembler's error file with n errors, rewritten.
std::function<void()> absoluteErrorFile(std::size_t n)
{
    std::string text = "9 error(s) encountered\r\n\r\n";
    for (std::size_t i = 0; i < n; ++i)
        text += i % 4 == 3 ? "Illegal Label\r\n" : numbered("source", i % 9) + ".asm\t" + std::to_string(i) +
                                                       "\tIllegal Operand\r\n";
    return [text] { EXPECT_FALSE(convertAbsoluteErrorText(text)->empty()); };
}

// A map of n lines over a few files, with the lookups a debug step makes.
std::function<void()> lineMap(std::size_t n)
{
    std::string text;
    for (std::size_t i = 0; i < n; ++i) {
        if (i % 100 == 0)
            text += numbered("#source", i / 100) + ".asm\r\n";
        char line[48];
        std::snprintf(line, sizeof line, "%04zX %zu\r\n", i, i);
        text += line;
    }
    return [text, n] {
        const std::vector<toolchain::LineMapEntry> map = toolchain::parseLineMap(text);
        EXPECT_NE(toolchain::findLineByAddress(map, static_cast<std::uint32_t>(n - 1)), nullptr);
        EXPECT_NE(toolchain::findAddressByLine(map, numbered("SOURCE", (n - 1) / 100) + ".ASM",
                                               static_cast<int>(n - 1)),
                  nullptr);
    };
}

const ScalingCase kCases[] = {
    {"workspace_documents", 20, workspaceDocuments},
    {"workspace_values", 200, workspaceValues},
    {"workspace_bytes", 20000, workspaceBytes},
    {"workspace_depth", 20000, workspaceDepth},
    {"settings_database", 500, settingsDatabase},
    {"absolute_error_file", 1000, absoluteErrorFile},
    {"line_map", 500, lineMap},
};

}  // namespace shell_scaling

SUITE_SCALING_TESTS(Shell, shell_scaling::kCases);
