/*
 * Works out the file names and state images the tree is to show, without checking that a listed
 * output exists. Tool chain 1 has its outputs listed once for the project, under the name
 * CollectionFilePath picks, and its modules carry only their includes. With other tool chains the
 * project has just its .hex file and each module lists its own outputs.
 */
#include "plover51/project/generated_nodes.h"

#include "plover51/project/project.h"
#include "plover51/shell/file_kind.h"
#include "plover51/shell/path_helpers.h"
#include "toolchain/common/file_kinds.h"

#include <algorithm>
#include <strings.h>

namespace plover51 {

namespace {

GeneratedFileNode output(const std::string &path, const char *extension, const char *kind)
{
    return {ChangeExtension(path, extension), std::string("Generated ") + kind + " file"};
}

}  // namespace

std::string CollectionFilePath(const CProject &project)
{
    const std::string extension = (project.GetLanguageFlags() & 1) != 0 ? ".c" : file_kinds::kAssemblySource;
    const std::string base = StripDotSuffix(project.path());
    // Only file names are compared, without regard to case or folder, so a module elsewhere with
    // the same name also blocks a candidate.
    const auto holds = [&](const std::string &path) {
        const std::string name = GetPathFileName(path);
        return std::any_of(project.modules().begin(), project.modules().end(), [&](const auto &m) {
            return ::strcasecmp(GetPathFileName(m->GetFileName()).c_str(), name.c_str()) == 0;
        });
    };
    std::string candidate = base + extension;
    // For a C project /p/demo.zpr the first candidate is /p/demo.c; if a module is called Demo.C,
    // /p/demo0.c is tried next, then /p/demo1.c.
    for (int n = 0; holds(candidate); ++n)
        candidate = base + std::to_string(n) + extension;
    return candidate;
}

std::vector<GeneratedFileNode> ProjectGeneratedFiles(const CExecutableProject &project, int toolChain)
{
    if (toolChain != 1)
        return {output(project.path(), ".hex", "HEX")};
    const std::string collection = CollectionFilePath(project);
    std::vector<GeneratedFileNode> files;
    // The .asm output is listed only with C in the project; otherwise the collection file itself
    // has that kind of name.
    if ((project.GetLanguageFlags() & 1) != 0)
        files.push_back(output(collection, ".asm", "ASM"));
    files.push_back(output(collection, ".hex", "HEX"));
    files.push_back(output(collection, ".err", "ERR"));
    files.push_back(output(collection, ".lst", "LST"));
    return files;
}

std::optional<ModuleGeneratedNodes> ModuleGeneratedFiles(const CModule &module, int toolChain,
                                                         const std::string &includeDirectory)
{
    if (module.excluded() || module.generated() || module.language() == ObjectFileKind)
        return std::nullopt;
    ModuleGeneratedNodes nodes;
    nodes.label = module.GetFileName();
    const std::string path = module.GetPath();
    // Relative includes are resolved from the project's folder, or from the module's own when it
    // belongs to no project.
    const std::string folder =
        module.project() != nullptr ? module.project()->GetProjectDirectory() : GetPathDirectory(path);
    const IncludeScanSettings scan{includeDirectory, folder, toolChain};
    // Names come from the scan's files list, which also holds includes that could not be read, so
    // these get a node too.
    for (const std::string &name : ScanIncludes(path, scan).files)
        nodes.includes.push_back({IncludedFilePath(name, scan), "Include file"});
    if (toolChain == 1)
        return nodes;
    // A C module has two .err entries, one in each group, with the same path.
    if (module.language() == CFileKind) {
        nodes.groups.push_back(
            {"C",
             GeneratedFileImage,
             {output(path, ".out", "OUT"), output(path, ".err", "ERR"), output(path, ".src", "SRC")}});
        nodes.groups.push_back(
            {"Assembly", AssemblyGroupImage, {output(path, ".lst", "LST"), output(path, ".err", "ERR")}});
    } else {
        nodes.files = {output(path, ".lst", "LST"), output(path, ".err", "ERR")};
    }
    return nodes;
}

int ProjectStateImage(const CExecutableProject &project)
{
    return project.IsDebugInfoEnabled() ? DebugInfoState : NoState;
}

int ModuleStateImage(const CModule &module) { return module.IsModified() ? ModifiedState : NoState; }

}  // namespace plover51
