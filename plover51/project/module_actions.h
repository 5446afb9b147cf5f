#pragma once
// What the project manager does to the modules of a project: add one that
// was made or imported, move one dropped on a node of the project's tree,
// delete one, rename one from its node's label. Each change is saved in
// the project file at once; questions go through the prompter and the
// project's host. The tree follows by the messages posted to the frame.

#include "plover51/project/project.h"

#include <ctime>
#include <functional>
#include <memory>
#include <string>

namespace plover51 {

// 1377 adds a module the user made, 1379 one a project imported; their
// messages differ.
enum class AddedBy { NewModule, Import };

// Adds the module to the project and saves the project; the module is
// opened when open is set. On success the tree is asked to show the module
// (1376) and the tool chain pane to follow (1362). Without a project, or
// when it cannot be added or saved, the user is told and the module is
// gone. The module added, or null.
CModule *AddModuleToProject(CProject *project, std::unique_ptr<CModule> module, AddedBy by, bool open);

// Where a module was dropped in its project's tree.
struct DropTarget {
    enum Kind { ProjectNode, ExcludeFolder, ModuleNode };
    Kind kind = ProjectNode;
    CModule *module = nullptr;  // the module of a module node
};

// Moves the dragged module as its drop on the target asks: in an executable
// project onto the project node it is built (first, its language following
// its extension), into "Exclude From Build" it is not, onto a module it
// joins that module's group after it; in other projects it only moves after
// the target. A module that would be built but cannot be is refused with
// the module dialog's message. True when the project changed (it is saved
// then).
bool DropModule(CProject &project, CModule &dragged, DropTarget target);

// Asks whether the module goes and whether its file goes with it, deletes
// the file when asked to (after one more question for a file that does not
// lie in the project folder), forgets the project's hex file when the
// module was built, and takes the module out of the project, which is
// saved. The module taken out, or null when it stays.
//
// Each question may run an event loop in which the project closes or the
// module goes: after each, projectOpen (when given) tells whether the
// project is still there, and the module is found again by its file name;
// when either is gone, nothing more is done.
std::unique_ptr<CModule> DeleteModule(CProject &project, const std::string &fileName,
                                      const std::function<bool()> &projectOpen = {});
inline std::unique_ptr<CModule> DeleteModule(CProject &project, CModule &module)
{
    return DeleteModule(project, module.GetFileName());
}

// The rename of a module from its node's label: the name checked against
// the module's language and the project's other modules, the question, the
// file renamed. True when the module's name changed.
bool RenameModule(CProject &project, CModule &module, const std::string &newText);

// Renames the file of a module; when a file of the new name is in the way,
// the question (format with the new, the old and the new path) may delete
// it first. Any other failure, or No, shows the system error box. True when
// the file has the new name.
bool RenameModuleFile(const std::string &oldPath, const std::string &newPath, const char *replaceQuestion);

// Another module of the project has that full path already.
bool IsNameOfAnotherModule(const CProject &project, const CModule *module, const std::string &path);

// Only these languages can be built: assembly, C and object.
bool IsBuildableLanguage(int language);
extern const char *const NotBuildableText;

}  // namespace plover51
