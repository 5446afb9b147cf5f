/*
 * Edits a project's module list together with the files and records behind it. Adding passes
 * ownership of the module to the project and takes it out again when the project cannot be saved,
 * while a drop, a delete and a rename stand in memory whatever the save returns. The order inside
 * each action matters: a drop settles language and exclusion before it touches the record, a
 * delete looks its module up again after each box it shows, and a rename moves the file on disk
 * before the record takes the new name. The rename helper and the buildable test serve the module
 * dialog too.
 */
#include "plover51/project/module_actions.h"

#include "plover51/shell/file_helpers.h"
#include "plover51/shell/file_kind.h"
#include "plover51/shell/message_boxes.h"
#include "plover51/shell/path_helpers.h"
#include "plover51/shell/private_messages.h"

#include <cerrno>
#include <filesystem>
#include <strings.h>
#include <sys/stat.h>

namespace plover51 {

namespace fs = std::filesystem;

// The module dialog shows this text as well, so a drop and the dialog refuse an unbuildable module
// in the same words.
const char *const NotBuildableText = "Only C, assembly, and object modules can be built.\r\nPlease change the "
                                     "language or specify \"Exclude from build\".";

namespace {

bool saveProject(CProject &project, const char *failure)
{
    if (project.DoSave(project.path()))
        return true;
    // The text goes in as an argument, not as the format, so a percent sign in it would be printed
    // as it stands.
    FormatMessageBox(MB_ICONERROR, "%s", failure);
    return false;
}

// Both pointers travel as plain integers and carry no ownership. A null module means that no
// particular one is named, as after a drop.
void postTreeUpdate(const CProject &project, const CModule *module)
{
    platform::postMessage(project.host().frame(), WM_PM_UPDATE_TREE, reinterpret_cast<std::uintptr_t>(&project),
                          reinterpret_cast<std::intptr_t>(module));
}

// The folder where the file really lies, every link on the way and the
// file's own resolved.
std::string realFolderOf(const std::string &path)
{
    // weakly_canonical accepts a path whose last parts do not exist, so a module whose file is
    // already gone still gets a folder. On an error the result is empty, which isWithin counts as
    // not within.
    std::error_code error;
    const fs::path real = fs::weakly_canonical(fs::path(path), error);
    return error ? std::string() : real.parent_path().string();
}

// Compares text, so both folders must be resolved beforehand. With the root /p/demo, /p/demo/src
// is within, but /p/demo2 is not, because the character after the root is '2' and not '/'. A root
// that itself ends in '/' needs no further separator.
bool isWithin(const std::string &folder, const std::string &root)
{
    return !folder.empty() && !root.empty() &&
        (folder == root ||
         (folder.size() > root.size() && folder.compare(0, root.size(), root) == 0 &&
          (root.back() == '/' || folder[root.size()] == '/')));
}

bool entryExists(const std::string &path)
{
    // lstat looks at the entry itself, so a link whose target is gone still counts as being in the
    // way.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

bool IsBuildableLanguage(int language)
{
    return language == AssemblyFileKind || language == CFileKind || language == ObjectFileKind;
}

// Case is ignored here, so a.c and A.c clash when they belong to two modules. The given module is
// skipped, which lets it change the case of its own name.
bool IsNameOfAnotherModule(const CProject &project, const CModule *module, const std::string &path)
{
    for (const auto &other : project.modules())
        if (other.get() != module && SameNoCase(other->GetPath(), path))
            return true;
    return false;
}

// --- Add ------------------------------------------------------------------------

CModule *AddModuleToProject(CProject *project, std::unique_ptr<CModule> module, AddedBy by, bool open)
{
    const bool byImport = by == AddedBy::Import;
    if (module == nullptr)
        return nullptr;
    if (project == nullptr) {
        FormatMessageBox(MB_ICONERROR, "%s",
                         byImport ? "No project to add this module !"
                                  : "Critical error: there is no project to add this module !");
        return nullptr;
    }
    // Taken before the move, since the unique_ptr no longer leads to the module afterwards.
    CModule *added = module.get();
    if (!project->AddModule(std::move(module))) {
        FormatMessageBox(MB_ICONERROR, "Unable to add to the module list !");
        return nullptr;
    }
    if (!saveProject(*project, byImport ? "Unable to save the project !" : "Unable to save the project!")) {
        // The returned owner is dropped at once, which destroys the module; added must not be used
        // after this.
        project->RemoveModule(added);
        return nullptr;
    }
    if (open)
        added->Open();
    // Posted only after the save, so the frame is not told of a module that was taken out again.
    postTreeUpdate(*project, added);
    platform::postMessage(project->host().frame(), WM_TOOLCHAIN_CHANGED);
    return added;
}

// --- Drop -------------------------------------------------------------------------

bool DropModule(CProject &project, CModule &dragged, DropTarget target)
{
    // A module cannot be placed after itself, and one of another project is not in this list.
    if (target.module == &dragged || dragged.project() != &project)
        return false;
    // A module node's target is dereferenced below, so null has to be turned away here.
    if (target.kind == DropTarget::ModuleNode && (target.module == nullptr || target.module->project() != &project))
        return false;
    ModuleRecord &record = dragged.record();
    // A null after asks for the first place in the list.
    CModule *after = target.kind == DropTarget::ModuleNode ? target.module : nullptr;
    if (project.IsExecutable()) {
        // A drop on a module takes over that module's exclusion, while the project node always
        // means built.
        const bool exclude = target.kind == DropTarget::ExcludeFolder ||
            (target.kind == DropTarget::ModuleNode && target.module->excluded());
        // Held in a copy, so the refusal below leaves the record as it was. A main.c recorded as
        // text and dropped on the project node is taken as C from its name; an extension that
        // already fits keeps the recorded language.
        std::uint32_t language = record.language;
        if (target.kind == DropTarget::ProjectNode &&
            !IsExtensionOfKind(GetPathExtension(record.fileName), static_cast<int>(language)))
            language = static_cast<std::uint32_t>(GetFileKind(record.fileName));
        // A module joins the build only when it can be built, as an added
        // one does.
        if (!exclude && !IsBuildableLanguage(static_cast<int>(language))) {
            FormatMessageBox(MB_ICONERROR, "%s", NotBuildableText);
            return false;
        }
        if (target.kind == DropTarget::ExcludeFolder) {
            // After the last module built: the excluded ones follow it.
            after = nullptr;
            // With A and B built and X excluded, dragging A here ends with after at B, giving B,
            // A, X. Without the test for the dragged module it could be told to follow itself.
            for (const auto &m : project.modules())
                if (m.get() != &dragged && !m->excluded())
                    after = m.get();
        }
        record.language = language;
        record.exclude = exclude ? 1 : 0;
        if (exclude)
            record.origin = 0;
    } else if (target.kind == DropTarget::ExcludeFolder) {
        return false;
    }
    if (!project.MoveModule(&dragged, after))
        return false;
    (void)saveProject(project, "Unable to save the project!");
    postTreeUpdate(project, nullptr);
    return true;
}

// --- Delete -----------------------------------------------------------------------

std::unique_ptr<CModule> DeleteModule(CProject &project, const std::string &fileName,
                                      const std::function<bool()> &projectOpen)
{
    // projectOpen is asked first because the list of a closed project must not be read. The search
    // goes by name, since an earlier pointer may have died while a box was open.
    const auto found = [&]() -> CModule * {
        if (projectOpen && !projectOpen())
            return nullptr;
        for (const auto &module : project.modules())
            if (module->GetFileName() == fileName)
                return module.get();
        return nullptr;
    };
    CModule *module = found();
    if (module == nullptr)
        return nullptr;
    // A copy, because the module may be gone when the later questions need the path.
    const std::string path = module->GetPath();
    const std::optional<bool> deleteFile = project.host().deleteModuleOptions("Delete module\r\n" + path);
    // No value means the user cancelled, false removes the module alone, and true removes its file
    // too.
    if (!deleteFile || (module = found()) == nullptr)
        return nullptr;
    // A name such as src/a.c is asked about even though it lies below the project folder. A plain
    // a.c is asked about only when its resolved folder is elsewhere or cannot be found out.
    if (*deleteFile) {
        // Asked about whenever the name leads out of the project folder,
        // by its own steps or by a link; the link itself is what goes.
        const bool outside =
            fileName.find('/') != std::string::npos || !isWithin(realFolderOf(path), realFolderOf(project.path()));
        if (outside &&
            FormatMessageBox(MB_YESNO | MB_ICONEXCLAMATION,
                             "Module file\r\n%s\r\nis not in the project directory.\r\nIt may be used by another "
                             "project.\r\nWould you like to delete the file anyway ?",
                             path.c_str()) != platform::Answer::Yes)
            return nullptr;
        if ((module = found()) == nullptr)
            return nullptr;
        // A file that cannot be deleted is reported but does not keep the module in the project.
        if (!RemoveFile(path)) {
            FormatSystemErrorBox(MB_ICONERROR, 0);
            if ((module = found()) == nullptr)
                return nullptr;
        }
    }
    // The hex file came from a build that included this module. It may not exist, so the result is
    // ignored.
    if (module->IsBuildable())
        (void)RemoveFile(ChangeExtension(project.path(), ".hex"));
    // The module outlives its place in the list; whoever receives the pointer decides when it is
    // destroyed.
    std::unique_ptr<CModule> removed = project.RemoveModule(module);
    if (removed != nullptr)
        (void)project.DoSave(project.path());
    return removed;
}

// --- Rename -----------------------------------------------------------------------

bool RenameModuleFile(const std::string &oldPath, const std::string &newPath, const char *replaceQuestion)
{
    // Only EEXIST leads on to the question. errno is tested before entryExists runs, because its
    // lstat can change the value.
    if (MoveFileIfDifferent(oldPath, newPath))
        return true;
    // Only a file that is really there is offered for deletion.
    if (errno != EEXIST || !entryExists(newPath)) {
        FormatSystemErrorBox(MB_ICONERROR, 0);
        return false;
    }
    if (FormatMessageBox(MB_YESNO | MB_ICONEXCLAMATION, replaceQuestion, newPath.c_str(), oldPath.c_str(),
                         newPath.c_str()) != platform::Answer::Yes) {
        // The code is given outright, since errno may have changed while the question was open.
        FormatSystemErrorBox(MB_ICONERROR, EEXIST);
        return false;
    }
    // The second move is tried only once the file in the way is gone.
    if (RemoveFile(newPath) && MoveFileIfDifferent(oldPath, newPath))
        return true;
    FormatSystemErrorBox(MB_ICONERROR, 0);
    return false;
}

bool RenameModule(CProject &project, CModule &module, const std::string &newText)
{
    std::string name = newText;
    if (name == module.GetFileName())
        return false;
    if (name.empty()) {
        FormatMessageBox(MB_ICONERROR, "A module name is required.");
        return false;
    }
    // An excluded module may carry any extension or none, and gets no default one.
    if (!module.excluded()) {
        const std::string extension = GetPathExtension(name);
        if (!extension.empty() && !IsExtensionOfKind(extension, module.language())) {
            FormatMessageBox(MB_ICONERROR,
                             "Incompatible extension !\r\nPlease use :\r\n .c  or .h            for C "
                             "modules\r\n .asm, .inc, or .src  for Assembly modules .obj, or .lib     "
                             "   for Object modules");
            return false;
        }
        if (extension.empty() && module.language() != OtherFileKind)
            name += GetDefaultExtension(module.language());
    }
    const std::string oldPath = module.GetPath();
    const std::string newPath = project.GetAbsolutePath(name);
    // Typing main over main.c can lead back to the old path once the default extension is added,
    // and then nothing is asked.
    if (newPath.empty() || newPath == oldPath)
        return false;
    if (IsNameOfAnotherModule(project, &module, newPath)) {
        FormatMessageBox(MB_ICONINFORMATION,
                         "The module\r\n%s\r\nis already part of the project.\r\nPlease choose another name.",
                         project.GetRelativePath(newPath).c_str());
        return false;
    }
    if (FormatMessageBox(MB_YESNO | MB_ICONEXCLAMATION, "Would you like to rename\r\n%s\r\nas\r\n%s ?", oldPath.c_str(),
                         newPath.c_str()) != platform::Answer::Yes)
        return false;
    if (!RenameModuleFile(oldPath, newPath,
                          "Cannot rename -- file already exists!\r\nWould you like to delete\r\n%s\r\nand "
                          "rename\r\n%s\r\nas\r\n%s ?"))
        return false;
    // Reached only when the file has its new name, so a failed move leaves the record naming the
    // old file.
    module.record().fileName = project.GetRelativePath(newPath);
    module.setDocument(project.host().documentOn(newPath));
    (void)project.DoSave(project.path());
    return true;
}

}  // namespace plover51
