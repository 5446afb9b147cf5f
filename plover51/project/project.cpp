/*
 * Keeps a project as an owned list of modules and moves it between memory, the project file and
 * other folders. Module names are stored relative to the folder of the project's path, so setting
 * that path decides where the modules are found. Opening turns the file's bytes into module
 * records and then recomputes their kinds; saving turns the records back into bytes before the
 * file is touched. Dialogs, tabs, open documents and default options are reached through the host.
 * The executable project adds options, watches and breakpoints to the same path, and brings its
 * include folders into line after opening.
 */
#include "plover51/project/project.h"

#include "interfaces/optboxutil/property_string.h"
#include "platform/files.h"
#include "plover51/project/copy_no_replace.h"
#include "plover51/project/include_scan.h"
#include "plover51/shell/default_options.h"
#include "plover51/shell/file_helpers.h"
#include "plover51/shell/file_kind.h"
#include "plover51/shell/message_boxes.h"
#include "plover51/shell/path_helpers.h"
#include "plover51/shell/private_messages.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <strings.h>

namespace plover51 {

namespace fs = std::filesystem;

namespace {

// A bare name such as "main.c" lies in the project folder itself and is copied when the project
// moves; "sub/a.c" or "../a.c" stays where it is and is referred to by a new relative path.
bool hasDirectoryPart(const std::string &name) { return name.find('/') != std::string::npos; }

void reportNotCopied(const std::string &source, const std::string &target)
{
    FormatMessageBox(MB_ICONEXCLAMATION, "File not copied !\r\n%s\r\nalready exists in\r\n%s\r\n", source.c_str(),
                     target.c_str());
}

// Copies the includes of a module that lie beside it in the old folder
// into the new one, each once.
void copyIncludes(const std::string &modulePath, const std::string &oldDirectory, const std::string &newDirectory,
                  std::vector<std::string> &copied)
{
    // Scans the module at modulePath but looks for its includes in the old folder, so the module
    // itself may already have been moved.
    const IncludeScanSettings settings{std::string(), oldDirectory, 0};
    for (const std::string &name : ScanIncludes(modulePath, settings).files) {
        if (hasDirectoryPart(name))
            continue;
        const std::string source = oldDirectory + "/" + name;
        std::error_code error;
        if (!fs::is_regular_file(source, error))
            continue;
        // The list is shared by all modules of one save. A header that two modules include is
        // therefore not tried a second time, which would fail because the first copy is already
        // there. Names differing only in case count as the same file.
        if (std::any_of(copied.begin(), copied.end(), [&](const std::string &c) { return SameNoCase(c, source); }))
            continue;
        const std::string target = newDirectory + "/" + name;
        if (CopyFileNoReplace(source, target) == 0)
            copied.push_back(source);
        else
            reportNotCopied(source, target);
    }
}

const char *const CorruptOnOpenText =
    "Corrupt or obsolete project file !\r\nPlease keep the module files and\r\ndelete the project file.\r\nThen, "
    "construct a new project using\r\nthe same module files.";

}  // namespace

// --- CModule -----------------------------------------------------------------

CModule::CModule(std::string fileName, std::string description, std::uint32_t origin, std::uint32_t exclude,
                 std::uint32_t moduleType, std::uint32_t language, std::uint32_t editor, CProject *project)
    : record_{std::move(fileName), std::move(description), origin, exclude, moduleType, language, editor},
      project_(project)
{
}

// Builds a module for a file the project produces rather than one the user added. The flag keeps
// it out of the saved records and makes IsBuildable false.
std::unique_ptr<CModule> CModule::Generated(std::string fileName, std::string description, CProject *project)
{
    auto module = std::make_unique<CModule>(std::move(fileName), std::move(description), 0, 0, 0, 0, 0, project);
    module->generated_ = true;
    return module;
}

// Without a project there is no folder to resolve against, so the name comes back as stored.
std::string CModule::GetPath() const
{
    return project_ != nullptr ? project_->GetAbsolutePath(record_.fileName) : record_.fileName;
}

bool CModule::IsErrorFile() const
{
    // Asked for every module of every build: the extension is compared in place.
    static constexpr std::string_view Error = ".err";
    const std::string &name = record_.fileName;
    // The size test must come first: for a shorter name the unsigned subtraction would wrap. With
    // "main.ERR" the pointer moves 8 - 4 = 4 characters on and ".ERR" is compared up to the
    // terminating zero, ignoring case.
    return name.size() >= Error.size() && ::strcasecmp(name.c_str() + name.size() - Error.size(), Error.data()) == 0;
}

bool CModule::IsOpen() const
{
    // An error file has no document of its own here; the host knows whether the one it shows is at
    // this path.
    if (IsErrorFile())
        return project_ != nullptr && project_->host().isErrorDocumentOpen(GetPath());
    return document_ != nullptr;
}

bool CModule::IsModified() const { return document_ != nullptr && document_->IsModified(); }

// Generated, excluded and error files take no part in a build, and neither do modules outside an
// executable project.
bool CModule::IsBuildable() const
{
    return !generated_ && !excluded() && !IsErrorFile() && project_ != nullptr && project_->IsExecutable();
}

void CModule::Open()
{
    if (project_ != nullptr)
        project_->host().openDocument(GetPath());
}

bool CModule::Save()
{
    // Nothing to save counts as success, so callers that combine results are not told of a
    // failure.
    if (document_ == nullptr || project_ == nullptr)
        return true;
    // A save that fails has told the user why.
    return document_->Save(GetPath());
}

void CModule::Close()
{
    // Past this test an error file is known to have a project and any other module a document,
    // which is why neither pointer is checked below.
    if (!IsOpen())
        return;
    if (IsErrorFile())
        project_->host().resetErrorDocument();
    else
        document_->Close();
    // Forgets the document, so that IsOpen and IsModified turn false and a second Close does
    // nothing.
    document_ = nullptr;
}

// --- CProject: paths and the module list ---------------------------------------

CProject::~CProject() = default;

// Changes more than a label: GetAbsolutePath and GetRelativePath work from this path's folder, so
// every module with a relative name resolves to the new place at once. Code that still needs the
// old folder must read it beforehand.
void CProject::SetPathName(const std::string &path, bool addToRecentFiles)
{
    path_ = path;
    title_ = path;
    if (addToRecentFiles)
        host_.addToRecentFiles(path);
}

std::string CProject::GetProjectDirectory() const { return GetPathDirectory(path_); }

std::string CProject::GetAbsolutePath(const std::string &name) const
{
    return GetFullPathFrom(GetProjectDirectory(), name);
}

std::string CProject::GetRelativePath(const std::string &path) const
{
    return MakeRelativePath(GetProjectDirectory(), path);
}

// Destroys the modules, so pointers obtained from FindModule are invalid afterwards.
void CProject::DeleteModulesAndView()
{
    modules_.clear();
    view_.reset();
}

// The name is brought into the form in which modules are stored, then compared without case. The
// project keeps ownership of the module returned.
CModule *CProject::FindModule(const std::string &name) const
{
    const std::string relative = GetRelativePath(name);
    for (const auto &module : modules_)
        if (SameNoCase(module->GetFileName(), relative))
            return module.get();
    return nullptr;
}

bool CProject::HasOpenModules() const
{
    return std::any_of(modules_.begin(), modules_.end(), [](const auto &m) { return m->IsOpen(); }) ||
        (view_ != nullptr && view_->HasOpenGeneratedModules());
}

// Takes ownership and sets the back pointer through which the module finds its path and host.
// Returns the new index, or nothing for a null module.
std::optional<std::size_t> CProject::AddModule(std::unique_ptr<CModule> module)
{
    if (module == nullptr)
        return std::nullopt;
    module->setProject(this);
    modules_.push_back(std::move(module));
    return modules_.size() - 1;
}

std::unique_ptr<CModule> CProject::RemoveModule(CModule *module)
{
    const auto found =
        std::find_if(modules_.begin(), modules_.end(), [module](const auto &m) { return m.get() == module; });
    if (found == modules_.end())
        return nullptr;
    // Moved out before the erase, which would otherwise destroy the module. The caller owns the
    // result; its project pointer still names this project.
    std::unique_ptr<CModule> taken = std::move(*found);
    modules_.erase(found);
    return taken;
}

// Puts the module directly behind the other one, or at the front when the other is null or not in
// the list. Returns the new index, or nothing when the module is not in this project.
std::optional<std::size_t> CProject::MoveModule(CModule *module, CModule *other)
{
    std::unique_ptr<CModule> taken = RemoveModule(module);
    if (taken == nullptr)
        return std::nullopt;
    // Searched after the removal, because removing shifts the list and invalidates iterators.
    // Moving A behind C in A, B, C leaves B, C; C is at 0 + 1, the insertion goes to 2, and 2 is
    // returned.
    auto after = std::find_if(modules_.begin(), modules_.end(), [other](const auto &m) { return m.get() == other; });
    const auto at = other != nullptr && after != modules_.end() ? after + 1 : modules_.begin();
    return static_cast<std::size_t>(modules_.insert(at, std::move(taken)) - modules_.begin());
}

void CProject::CloseModules()
{
    // The modules stay in the list; just their documents are closed. Generated modules belong to
    // the view and are closed through it.
    for (const auto &module : modules_)
        module->Close();
    if (view_ != nullptr)
        view_->CloseGeneratedModules();
}

bool CProject::SaveModifiedModules(bool notExcludedOnly)
{
    bool saved = true;
    // Save stands on the left of && so that it runs even after an earlier failure: one module that
    // cannot be saved does not keep the rest from being tried, yet the result is false.
    for (const auto &module : modules_)
        if (module->IsModified() && !(notExcludedOnly && module->excluded()))
            saved = module->Save() && saved;
    return saved;
}

// Returns how many open documents were told. They are looked up by path at the host, and error
// files are left out.
int CProject::SetModuleDocsDebugMode(int mode)
{
    int told = 0;
    for (const auto &module : modules_) {
        if (module->IsErrorFile())
            continue;
        if (ModuleDocument *document = host_.documentOn(module->GetPath())) {
            document->SetDebugMode(mode);
            ++told;
        }
    }
    return told;
}

// With notExcludedOnly, changes in excluded modules do not count; this is the same test
// SaveModifiedModules applies.
bool CProject::HasModifiedModules(bool notExcludedOnly) const
{
    return std::any_of(modules_.begin(), modules_.end(), [notExcludedOnly](const auto &m) {
        return m->IsModified() && !(notExcludedOnly && m->excluded());
    });
}

// Gives one name per line, each ended by "\r\n", for use in a message; empty when no included
// module is modified.
std::string CProject::ModifiedModuleNames() const
{
    std::string names;
    for (const auto &module : modules_)
        if (module->IsModified() && !module->excluded())
            names += module->GetFileName() + "\r\n";
    return names;
}

// Derives the language from the file name again, replacing what the project file held.
// OnOpenDocument runs it after loading, so GetLanguageFlags works on current kinds.
void CProject::ResetModuleKinds()
{
    for (const auto &module : modules_) {
        module->record().origin = 0;
        module->record().language = static_cast<std::uint32_t>(GetFileKind(module->GetFileName()));
    }
}

// Collects one bit per kind among the included modules: 1 for C, 2 for assembly, 4 for object
// files. A project with C and assembly modules gives 1 | 2 = 3; one without such modules gives 0.
int CProject::GetLanguageFlags() const
{
    int flags = 0;
    for (const auto &module : modules_) {
        if (module->excluded())
            continue;
        switch (module->language()) {
        case AssemblyFileKind: flags |= 2; break;
        case CFileKind: flags |= 1; break;
        case ObjectFileKind: flags |= 4; break;
        default: break;
        }
    }
    return flags;
}

int CProject::NewModuleLanguage(bool cCompilerAvailable) const
{
    // The flags are compared as a whole, so a kind wins only when it is the sole one. Just
    // assembly (2) suggests assembly, while assembly with objects (6) or an empty project (0)
    // suggests C if a compiler is available.
    const int flags = GetLanguageFlags();
    if (flags == 4)
        return ObjectFileKind;
    return flags == 2 || !cCompilerAvailable ? AssemblyFileKind : CFileKind;
}

// --- CProject: module files ------------------------------------------------------

std::string CProject::PrepareModuleFile(const std::string &path, const CModule *module, bool askEach, int &copied)
{
    // The file comes from path or, when that is empty, from the module. The result is the name to
    // use for it, and an empty result means cancelled or failed. copied is read when askEach is
    // false and is set to 1 after a successful copy when it is true.
    std::string source = path;
    int kind = 0;
    if (source.empty()) {
        if (module == nullptr)
            return {};
        source = module->GetPath();
        kind = module->language();
    } else {
        kind = GetFileKind(source);
    }
    std::error_code error;
    // The overload with an error code does not throw; a path that cannot be examined simply fails
    // the existence test below.
    const fs::file_status status = fs::status(source, error);
    if (!fs::exists(status)) {
        FormatMessageBox(MB_ICONERROR, "Module file %s does not exists!", source.c_str());
        return {};
    }
    if (fs::is_directory(status))
        return {};
    const std::string directory = GetProjectDirectory();
    // A file directly in the project folder needs neither copy nor question. One in a subfolder is
    // not caught here and goes on to the choice below.
    if (GetPathDirectory(source) == directory)
        return GetRelativePath(source);

    const std::string fileName = GetPathFileName(source);
    const std::string target = directory + "/" + fileName;
    if (!askEach) {
        // Without questions the caller's choice in copied decides: 0 uses the file where it is,
        // anything else copies it into the project folder.
        if (copied == 0)
            return source;
        if (CopyFileContents(source, target))
            return target;
        FormatSystemErrorBox(MB_ICONERROR, 0);
        return {};
    }

    const AddModuleChoice choice = host_.addModuleOptions(
        "Copy\t" + source + "\r\nto\t" + directory + "\r\n\r\nor use in place ?", kind != ObjectFileKind);
    if (choice == AddModuleChoice::Cancel)
        return {};
    if (choice == AddModuleChoice::UseInPlace)
        return source;
    // Turns an error number into this method's result. Zero marks the file as copied and returns
    // its name; any other number is shown to the user, gives an empty name and leaves copied as it
    // was.
    const auto copiedTo = [&](const std::string &to, int failure) -> std::string {
        if (failure != 0) {
            FormatSystemErrorBox(MB_ICONERROR, failure);
            return {};
        }
        copied = 1;
        return to;
    };
    // The copy itself tells whether the name is taken. EEXIST alone leads to the next question;
    // success and all other failures end here.
    const int failure = CopyFileNoReplace(source, target);
    if (failure != EEXIST)
        return copiedTo(target, failure);

    const OverwriteChoice overwrite = host_.overwriteWarning(
        "Source file \"" + fileName + "\" already exists in project directory\r\n\r\n" + directory);
    // A typed name is taken in the project folder.
    const std::string renamed = overwrite.newName.empty() ? std::string() : JoinPath(directory, overwrite.newName);
    switch (overwrite.kind) {
    case OverwriteChoice::Cancel: return {};
    case OverwriteChoice::Overwrite:
        // A failed copy may leave errno at 0, which copiedTo would read as success, so EIO stands
        // in.
        return copiedTo(target, CopyFileContents(source, target) ? 0 : (errno != 0 ? errno : EIO));
    case OverwriteChoice::RenameExisting:
        if (renamed.empty())
            return copiedTo(target, ENOENT);
        // The existing file has to give up its name first. If that move fails, nothing is copied;
        // if it succeeds, the copy finds the name free.
        if (!MoveFileIfDifferent(target, renamed))
            return copiedTo(target, errno != 0 ? errno : EIO);
        return copiedTo(target, CopyFileNoReplace(source, target));
    case OverwriteChoice::RenameCopied:
        // The copy goes under the typed name and still replaces nothing: if that name is taken as
        // well, the error is shown and the import ends. An empty name becomes ENOENT.
        return copiedTo(renamed, renamed.empty() ? ENOENT : CopyFileNoReplace(source, renamed));
    }
    return {};
}

void CProject::ImportModule(const std::string &path, bool askEach, bool copy, bool open)
{
    int copied = copy ? 1 : 0;
    // Comes before the duplicate check because the final name is known only after the user's
    // choices; a copy saved under another name is compared under that name. A file already in the
    // project is passed over silently.
    const std::string name = PrepareModuleFile(path, nullptr, askEach, copied);
    if (name.empty() || FindModule(name) != nullptr)
        return;
    auto module = std::make_unique<CModule>(GetRelativePath(name), std::string(), 0, 0, 0,
                                            static_cast<std::uint32_t>(GetFileKind(name)), 0, this);
    // Packs both flags into one value, open in the upper half and copied in the lower 16 bits:
    // open and copied gives 0x10001, open alone 0x10000.
    const auto wParam = static_cast<std::uintptr_t>((open ? 1u : 0u) << 16 | (static_cast<unsigned>(copied) & 0xFFFF));
    // The module is handed to the frame inside the message and is not in this project's list yet
    // when ImportModule returns.
    platform::postMessage(host_.frame(), WM_PM_ADD_MODULE_TO_PROJECT, wParam, 0,
                          std::make_shared<ModulePayload>(std::move(module)));
}

void CProject::ImportDroppedModule(const std::vector<std::string> &dropped, std::size_t index, bool askEach, bool copy,
                                   bool open)
{
    // An index past the end of the list is ignored.
    if (index < dropped.size())
        ImportModule(dropped[index], askEach, copy, open);
}

bool CProject::SaveAsNewProject()
{
    const std::optional<std::string> chosen = host_.newProjectDialog(NewProjectMode::SaveAs, this);
    if (!chosen)
        return false;
    // Must be read before SetPathName, after which GetProjectDirectory gives the new folder.
    const std::string oldDirectory = GetProjectDirectory();
    SetPathName(*chosen);
    const std::string newDirectory = GetProjectDirectory();
    std::vector<std::string> copied;
    for (const auto &module : modules_) {
        const bool wasOpen = module->IsOpen();
        if (wasOpen)
            module->Close();
        std::string &fileName = module->record().fileName;
        if (hasDirectoryPart(fileName)) {
            // The file stays in place, so its name is resolved from the old folder and expressed
            // from the new one. With the project going from /w/p to /w/q/r, "../lib/x.c" means
            // /w/lib/x.c and becomes "../../lib/x.c".
            const std::string full = JoinPath(oldDirectory, fileName);
            fileName = MakeRelativePath(newDirectory, full);
        } else {
            const std::string source = oldDirectory + "/" + fileName;
            const std::string target = newDirectory + "/" + fileName;
            if (CopyFileNoReplace(source, target) == 0)
                copied.push_back(source);
            else
                reportNotCopied(source, target);
        }
        // GetPath already works from the new folder here, so the file there is scanned, while its
        // includes are fetched from the old folder.
        copyIncludes(module->GetPath(), oldDirectory, newDirectory, copied);
        if (wasOpen)
            module->Open();
    }
    if (!DoSave(path()))
        return false;
    // Closing the selected project may delete this one.
    ProjectHost &host = host_;
    // The host and the path are held in locals, so the two calls below need no member of this
    // object once it may be gone.
    const std::string newPath = *chosen;
    host.closeSelectedProject();
    host.openProjectFile(newPath);
    return true;
}

bool CProject::CopyIntoProject(CProject &target)
{
    // The target is emptied even if the user then cancels. This project keeps its path, modules
    // and open documents throughout.
    target.DeleteModulesAndView();
    const std::optional<std::string> chosen = host_.newProjectDialog(NewProjectMode::SaveCopy, this);
    if (!chosen)
        return false;
    target.SetPathName(*chosen);
    const std::string oldDirectory = GetProjectDirectory();
    const std::string newDirectory = target.GetProjectDirectory();
    std::vector<std::string> copied;
    for (const auto &module : modules_) {
        auto copy = std::make_unique<CModule>(*module, &target);
        const std::string &fileName = module->GetFileName();
        if (hasDirectoryPart(fileName)) {
            // GetPath still resolves from the old folder, since this project has not moved; only
            // the copy's record gets the new relative name.
            copy->record().fileName = MakeRelativePath(newDirectory, module->GetPath());
            target.modules_.push_back(std::move(copy));
        } else if (CopyFileNoReplace(oldDirectory + "/" + fileName, newDirectory + "/" + fileName) == 0) {
            // A bare-named module enters the target only once its file has been copied. Otherwise
            // the user is told and the new project does not list it.
            target.modules_.push_back(std::move(copy));
            copied.push_back(oldDirectory + "/" + fileName);
        } else {
            reportNotCopied(fileName, newDirectory);
        }
        copyIncludes(module->GetPath(), oldDirectory, newDirectory, copied);
    }
    return true;
}

// Fills a temporary project and writes it to the chosen path; it is not opened. The options must
// be assigned before DoSave, because they are part of the bytes written.
bool SaveCopyOfProject(CExecutableProject &project)
{
    CExecutableProject copy(project.host());
    if (!project.CopyIntoProject(copy))
        return false;
    copy.asmOptions() = project.asmOptions();
    copy.cOptions() = project.cOptions();
    return copy.DoSave(copy.path());
}

// --- CProject: the document ---------------------------------------------------------

std::vector<const ModuleRecord *> CProject::moduleRecords() const
{
    // The pointers lead into the modules themselves and hold only as long as the list is
    // unchanged. Generated modules are left out and so never reach the project file.
    std::vector<const ModuleRecord *> records;
    for (const auto &module : modules_)
        if (!module->generated())
            records.push_back(&module->record());
    return records;
}

// Moves the records out of content but leaves its other parts for the caller. Callers get here
// after a successful read, so a bad file does not cost the project its present modules.
void CProject::takeModules(ProjectFileContent &content)
{
    version_ = content.version;
    modules_.clear();
    for (ModuleRecord &record : content.modules)
        modules_.push_back(std::make_unique<CModule>(std::move(record), this));
}

void CProject::postToFrame(unsigned message) const { platform::postMessage(host_.frame(), message, 0, 0); }

// The null stands for a file without the executable project's options, watches and breakpoints.
std::vector<std::uint8_t> CProject::Store() const { return writeProjectFile(moduleRecords(), nullptr); }

bool CProject::Load(std::span<const std::uint8_t> bytes)
{
    try {
        ProjectFileContent content = readProjectFile(bytes, false, nullptr);
        takeModules(content);
        return true;
    } catch (const ProjectFileError &) {
        return false;
    }
}

// Serializes in memory first, so text that cannot be stored is reported before the existing file
// is touched.
bool CProject::storedBytes(const std::string &path, std::vector<std::uint8_t> &bytes) const
{
    try {
        bytes = Store();
        return true;
    } catch (const UnstorableTextError &error) {
        FormatMessageBox(MB_ICONERROR,
                         "Unable to save %s\r\nThe project file cannot hold the characters of\r\n%s\r\nPlease "
                         "rename it with characters of the Western (Windows-1252) code page.",
                         path.c_str(), error.text().c_str());
        return false;
    }
}

bool CProject::writeBytes(const std::string &path, const std::vector<std::uint8_t> &bytes) const
{
    // Carries the length along, so zero bytes in the project data do not cut it short.
    const std::string_view text(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    if (platform::saveFile(path, text) != platform::FileError::None) {
        FormatSystemErrorBox(MB_ICONERROR, 0, "Unable to save %s", path.c_str());
        return false;
    }
    return true;
}

bool CProject::DoSave(const std::string &path)
{
    std::vector<std::uint8_t> bytes;
    return storedBytes(path, bytes) && writeBytes(path, bytes);
}

bool CProject::SaveIfChanged()
{
    // A project without a path has no file to keep up to date, which counts as success.
    if (path_.empty())
        return true;
    std::vector<std::uint8_t> bytes;
    if (!storedBytes(path_, bytes))
        return false;
    const platform::FileRead file = platform::readWholeFile(path_, MaxProjectFileBytes);
    // Leaves the file untouched when it already holds these bytes; a different length also counts
    // as a change, and an unreadable file is written anew. The cast matters where char is signed:
    // stored byte 233 reads back as -23 and would otherwise never match.
    if (file.ok() &&
        std::equal(bytes.begin(), bytes.end(), file.bytes.begin(), file.bytes.end(),
                   [](std::uint8_t b, char c) { return b == static_cast<std::uint8_t>(c); }))
        return true;
    return writeBytes(path_, bytes);
}

bool CProject::OnNewDocument()
{
    // Happens before the dialog, so a cancelled New leaves the project without modules. The tab is
    // added last, once the file has been written.
    DeleteModulesAndView();
    version_ = 0;
    const std::optional<std::string> chosen = host_.newProjectDialog(NewProjectMode::New, nullptr);
    if (!chosen)
        return false;
    SetPathName(*chosen);
    if (!DoSave(path_))
        return false;
    host_.addProjectTab(*this);
    return true;
}

bool CProject::OnOpenDocument(const std::string &path)
{
    // A file that cannot be read, or cannot be a project of this version,
    // is refused and left as it is: it is never saved over.
    const platform::FileRead file = platform::readWholeFile(path, MaxProjectFileBytes);
    if (!file.ok())
        FormatMessageBox(MB_ICONERROR, "Unable to open \"%s\"\r\n%s", path.c_str(),
                         platform::fileErrorText(file.error));
    const auto *data = reinterpret_cast<const std::uint8_t *>(file.bytes.data());
    // ok() is tested first, so data is not used after a failed read. Such a failure shows two
    // messages: the reason above, then this general one.
    if (!file.ok() || !Load({data, file.bytes.size()})) {
        FormatMessageBox(MB_ICONERROR, "%s", CorruptOnOpenText);
        return false;
    }
    // Path and tab follow a successful load, so a refused file leaves the project's path unchanged
    // and adds no tab.
    SetPathName(path);
    ResetModuleKinds();
    host_.addProjectTab(*this);
    return true;
}

bool CProject::OnCloseDocument()
{
    if (!QueryCloseDocument())
        return false;
    CloseDocument();
    return true;
}

bool CProject::QueryCloseDocument()
{
    // Asks nothing while the application is closing or when no module is open. Cancel is the one
    // answer that stops the close; No goes on without saving. Saving comes before the second
    // question, which may close the documents.
    if (!host_.isAppClosing() && HasOpenModules()) {
        const std::string name = GetPathFileName(path_);
        if (HasModifiedModules(false)) {
            const platform::Answer answer =
                FormatMessageBox(MB_YESNOCANCEL | MB_ICONQUESTION,
                                 "Some modules of project %s are modified.\r\nSave modified modules ?", name.c_str());
            if (answer == platform::Answer::Cancel)
                return false;
            if (answer == platform::Answer::Yes)
                SaveModifiedModules(false);
        }
        if (FormatMessageBox(MB_YESNO | MB_ICONQUESTION,
                             "Project %s is closing.\r\nWould you like to close project files ?",
                             name.c_str()) == platform::Answer::Yes)
            CloseModules();
    }
    return true;
}

void CProject::CloseDocument()
{
    (void)SaveIfChanged();
    // By now the file has been brought up to date, and it must be: the bytes are built from the
    // module list, so saving after the deletion below would write a project without modules.
    postToFrame(WM_UPDATE_FRAME_TITLE);
    DeleteModulesAndView();
}

// --- CExecutableProject -------------------------------------------------------------

CExecutableProject::CExecutableProject(ProjectHost &host, const std::string &path, Implicit)
    : CProject(host), implicit_(true)
{
    SetPathName(path, false);
}

CExecutableProject::CExecutableProject(const CProject &other, Clipboard) : CProject(other.host())
{
    // Takes over the host and the path, not the modules, and keeps the path out of the recent
    // files.
    SetPathName(other.path(), false);
}

// Returns a set of flags, 0 when every include folder matches the host's. It changes nothing;
// OnOpenDocument decides what to repair.
std::uint32_t CExecutableProject::CheckIncludeDirectories() const
{
    const std::string include = host().includeDirectory();
    std::uint32_t flags = host().workspaceMissing() ? std::uint32_t{WorkspaceMissing} : 0;
    // The key of the string, or of the tool's default string.
    const auto differs = [&](const std::string &text, int kind, const char *key, std::uint32_t flag) {
        // A key absent from the project's string is judged by the default string's value.
        // KeyMissing is set when neither has it, and then no difference is reported for that key.
        std::string value;
        if (_GetStrProperty(text, key, &value) == 0) {
            const std::optional<std::string> defaults = host().defaultOptions(kind);
            if (!defaults || _GetStrProperty(*defaults, key, &value) == 0) {
                flags |= KeyMissing;
                return;
            }
        }
        if (!SameNoCase(value, include))
            flags |= flag;
    };
    // An empty string gets its own flag and is not compared, so "no options yet" stays distinct
    // from "other folders".
    if (cOptions_.empty()) {
        flags |= CStringEmpty;
    } else {
        differs(cOptions_, COptionKind, "CIncludeDirectory", CIncludeDiffers);
        differs(cOptions_, COptionKind, "AsmIncludeDirectory", CAsmIncludeDiffers);
    }
    if (asmOptions_.empty())
        return flags | AsmStringEmpty;
    differs(asmOptions_, AsmOptionKind, "AsmIncludeDirectory", AsmIncludeDiffers);
    return flags;
}

// Replaces the whole string, so the include folders have to be set after it. If the host has no
// defaults, the present options stay.
void CExecutableProject::SetDefaultCOptions()
{
    if (std::optional<std::string> defaults = host().defaultOptions(COptionKind))
        cOptions_ = std::move(*defaults);
}

void CExecutableProject::SetDefaultCIncludeDirectories()
{
    // Changes two keys within the string and leaves the other options as they are.
    const std::string include = host().includeDirectory();
    _ModifyStrProperty(cOptions_, "AsmIncludeDirectory", include);
    _ModifyStrProperty(cOptions_, "CIncludeDirectory", include);
}

void CExecutableProject::SetDefaultAsmOptions()
{
    if (std::optional<std::string> defaults = host().defaultOptions(AsmOptionKind))
        asmOptions_ = std::move(*defaults);
}

void CExecutableProject::SetDefaultAsmIncludeDirectory()
{
    _ModifyStrProperty(asmOptions_, "AsmIncludeDirectory", host().includeDirectory());
}

// Tells whether a .src file comes from a C module of this project: /w/p/main.src leads to
// "main.c", which must be an included module. An excluded one does not count.
bool CExecutableProject::IsCModuleOutput(const std::string &path) const
{
    if (!SameNoCase(GetPathExtension(path), ".src"))
        return false;
    const std::string source = GetRelativePath(StripDotSuffix(path) + ".c");
    return std::any_of(modules().begin(), modules().end(),
                       [&](const auto &m) { return !m->excluded() && SameNoCase(m->GetFileName(), source); });
}

CModule *CExecutableProject::FindModule(const std::string &name) const
{
    // The project's own modules come first; generated ones, held by the view, are asked for only
    // when none matches.
    if (CModule *module = CProject::FindModule(name))
        return module;
    return view() != nullptr ? view()->FindGeneratedModule(GetRelativePath(name)) : nullptr;
}

bool CExecutableProject::HasOpenModules() const { return CProject::HasOpenModules(); }

std::optional<std::size_t> CExecutableProject::AddModule(std::unique_ptr<CModule> module)
{
    if (module == nullptr || module->excluded())
        return CProject::AddModule(std::move(module));
    // After the last module built, the way the tree shows them: the
    // excluded ones sit in their own folder below.
    CModule *lastIncluded = nullptr;
    for (const auto &m : modules())
        if (!m->excluded())
            lastIncluded = m.get();
    // The plain pointer is kept because the next line gives ownership away. With A, B and excluded
    // X, new C is appended at 3 and then moved behind B, giving A, B, C, X and index 2. Without an
    // included module it goes to the front.
    CModule *added = module.get();
    CProject::AddModule(std::move(module));
    return MoveModule(added, lastIncluded);
}

void CExecutableProject::CloseModules() { CProject::CloseModules(); }

bool CExecutableProject::OnNewDocument()
{
    // An implicit project skips the dialog, the file and the tab, and just receives its default
    // options.
    if (!implicit_ && !CProject::OnNewDocument())
        return false;
    SetDefaultCOptions();
    SetDefaultCIncludeDirectories();
    SetDefaultAsmOptions();
    SetDefaultAsmIncludeDirectory();
    // The base class wrote the file before the options were set; this second save puts them in.
    if (!implicit_)
        (void)DoSave(path());
    return true;
}

bool CExecutableProject::OnOpenDocument(const std::string &path)
{
    if (!CProject::OnOpenDocument(path))
        return false;
    // The branches run from the widest repair to the narrowest, and the first that applies
    // decides. A missing key resets both option strings entirely, even if other flags are set;
    // differing folders alone lead to a question.
    const std::uint32_t flags = CheckIncludeDirectories();
    if (flags & KeyMissing) {
        SetDefaultCOptions();
        SetDefaultCIncludeDirectories();
        SetDefaultAsmOptions();
        SetDefaultAsmIncludeDirectory();
    } else if (flags & WorkspaceMissing) {
        // A first start (or a project from another machine) takes this
        // installation's include folders; the project's other options are
        // the user's work and stay.
        if (flags & CStringEmpty)
            SetDefaultCOptions();
        if (flags & AsmStringEmpty)
            SetDefaultAsmOptions();
        SetDefaultCIncludeDirectories();
        SetDefaultAsmIncludeDirectory();
    } else if (flags & (CStringEmpty | AsmStringEmpty)) {
        if (flags & CStringEmpty) {
            SetDefaultCOptions();
            SetDefaultCIncludeDirectories();
        }
        if (flags & AsmStringEmpty) {
            SetDefaultAsmOptions();
            SetDefaultAsmIncludeDirectory();
        }
    } else if (flags == 0) {
        // Everything matches, so the file is not written.
        return true;
    } else {
        const std::string include = host().includeDirectory();
        if (FormatMessageBox(MB_YESNO,
                             "Project [%s]\r\nhas different include directories\r\nfrom the default PLOVER include "
                             "directories.\r\n\r\nWould you like to revert to default settings instead ?\r\nDefault: "
                             "[%s]",
                             path.c_str(), include.c_str()) != platform::Answer::Yes)
            return true;
        // Rewrites just the string whose folders differ. Declining has already returned above,
        // leaving both the options and the file alone.
        if (flags & (CIncludeDiffers | CAsmIncludeDiffers))
            SetDefaultCIncludeDirectories();
        if (flags & AsmIncludeDiffers)
            SetDefaultAsmIncludeDirectory();
    }
    (void)SaveIfChanged();
    return true;
}

void CExecutableProject::CloseDocument()
{
    CProject::CloseDocument();
    // Posted after the base class has saved and emptied the project.
    postToFrame(WM_TOOLCHAIN_CHANGED);
}

std::vector<std::uint8_t> CExecutableProject::Store() const
{
    // Adds the executable parts to the module records; Load below reads them back.
    const ExecutableRecords records{breakpoints_, watches_, asmOptions_, cOptions_};
    return writeProjectFile(moduleRecords(), &records);
}

bool CExecutableProject::Load(std::span<const std::uint8_t> bytes)
{
    ProjectFileContent content;
    try {
        // The read is finished before any member changes, so a refused file leaves modules,
        // watches and options as they were.
        content = readProjectFile(bytes, true, host().memoryPages());
    } catch (const ProjectFileError &) {
        return false;
    }
    takeModules(content);
    watches_ = std::move(content.watches);
    breakpoints_ = std::move(content.breakpoints);
    // An empty string in the file does not erase the options already held, whereas watches and
    // breakpoints are replaced even by empty lists.
    if (!content.asmOptions.empty())
        asmOptions_ = std::move(content.asmOptions);
    if (!content.cOptions.empty())
        cOptions_ = std::move(content.cOptions);
    // A partly read project still counts as loaded; the user is told that something was left out.
    if (content.recordsDropped)
        FormatMessageBox(MB_ICONEXCLAMATION,
                         "Some project parameters or modules\r\ncould not be initialized.\r\nPlease verify the project "
                         "parameters\r\nand import missing modules into the project.");
    return true;
}

}  // namespace plover51
