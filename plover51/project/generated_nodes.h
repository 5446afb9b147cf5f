#pragma once
// What the project tree shows under "Generated Files" and in its state
// images: plain lists the tree code turns into nodes.

#include "plover51/project/include_scan.h"
#include "plover51/project/tree_image_ids.h"

#include <optional>
#include <string>
#include <vector>

namespace plover51 {

class CExecutableProject;
class CProject;
class CModule;

// A generated-file pseudo-module: its full path and description.
struct GeneratedFileNode {
    std::string path;
    std::string description;
    bool operator==(const GeneratedFileNode &) const = default;
};

// The name a project's collective outputs take: the project path with
// ".asm" when it has no C module, else ".c", with 0, 1, 2 ... added to the
// name while a module of that name is in the project.
std::string CollectionFilePath(const CProject &project);

// The project's own outputs, directly under "Generated Files".
std::vector<GeneratedFileNode> ProjectGeneratedFiles(const CExecutableProject &project, int toolChain);

struct GeneratedGroup {
    std::string label;  // "C" or "Assembly"
    int image = GeneratedFileImage;
    std::vector<GeneratedFileNode> files;
};

// A module's node under "Generated Files": "Includes" with its include
// files, then its outputs, grouped by tool for a C module.
struct ModuleGeneratedNodes {
    std::string label;  // the module's file name
    std::vector<GeneratedFileNode> includes;
    std::vector<GeneratedGroup> groups;
    std::vector<GeneratedFileNode> files;
};

// None for an excluded module, a generated-file node or an object module.
std::optional<ModuleGeneratedNodes> ModuleGeneratedFiles(const CModule &module, int toolChain,
                                                         const std::string &includeDirectory);

// The state images of the project node and of a module node.
int ProjectStateImage(const CExecutableProject &project);
int ModuleStateImage(const CModule &module);

}  // namespace plover51
