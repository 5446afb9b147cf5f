#pragma once
// The project documents of the main IDE: a project is an ordered list of
// modules (the build order and the order of its tree) kept in a .zpr file;
// the executable project adds the option strings of its tools and the
// breakpoint and watch lists the debugger uses while it is the active
// project. Plain C++: what the projects need of the program (folders,
// messages, documents, the project manager, the dialogs) comes through a
// ProjectHost.

#include "platform/messages.h"
#include "plover51/debug/breakpoint.h"
#include "plover51/debug/memval.h"
#include "plover51/project/project_file.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plover51 {

class CProject;
class CModule;

// The open document of a module's file.
class ModuleDocument {
public:
    virtual ~ModuleDocument() = default;
    virtual bool IsModified() const = 0;
    // False when the save failed; the document tells the user why.
    virtual bool Save(const std::string &path) = 0;
    virtual void Close() = 0;
    // The titles of its windows, after the active project changed.
    virtual void RefreshTitles() {}
    // DEBUG (1) or BUILD (0) mode for its edit buffer.
    virtual void SetDebugMode(int mode) { (void)mode; }
};

// The project's tree, with the pseudo-modules of its generated files.
class ProjectView {
public:
    virtual ~ProjectView() = default;
    virtual CModule *FindGeneratedModule(const std::string &fileName) { return (void)fileName, nullptr; }
    virtual bool HasOpenGeneratedModules() const { return false; }
    virtual void CloseGeneratedModules() {}
};

// The modes of the New Project dialog.
enum class NewProjectMode { New = 0, Open = 1, SaveAs = 2, SaveCopy = 3 };

// The answers of the Add Module Options and Overwrite Warning dialogs.
enum class AddModuleChoice { Cancel, Duplicate, UseInPlace };
struct OverwriteChoice {
    enum Kind { Cancel, Overwrite, RenameExisting, RenameCopied };
    Kind kind = Cancel;
    std::string newName;  // the typed name of the two renames
};

class ProjectHost {
public:
    virtual ~ProjectHost() = default;

    virtual std::string includeDirectory() const { return {}; }
    // The program started without its workspace file.
    virtual bool workspaceMissing() const { return false; }
    // The option library's default string of a tool (1 assembler, 2 C).
    virtual std::optional<std::string> defaultOptions(int kind) const { return (void)kind, std::nullopt; }
    virtual MemoryPages *memoryPages() { return nullptr; }
    virtual bool isAppClosing() const { return false; }
    // Where the projects post their messages; 0 for nowhere.
    virtual platform::WindowHandle frame() const { return 0; }
    virtual void addToRecentFiles(const std::string &path) { (void)path; }

    // The project manager: a tab for a project just made or opened; after
    // Save Project As, the old project closes and the new file opens.
    virtual void addProjectTab(CProject &project) { (void)project; }
    virtual void closeSelectedProject() {}
    virtual void openProjectFile(const std::string &path) { (void)path; }

    virtual void openDocument(const std::string &path) { (void)path; }
    virtual bool isErrorDocumentOpen(const std::string &path) const { return (void)path, false; }
    virtual void resetErrorDocument() {}

    // The dialogs: the full path of the project file the New Project
    // dialog created, or none.
    virtual std::optional<std::string> newProjectDialog(NewProjectMode mode, const CProject *source)
    {
        return (void)mode, (void)source, std::nullopt;
    }
    virtual AddModuleChoice addModuleOptions(const std::string &text, bool duplicate)
    {
        return (void)text, (void)duplicate, AddModuleChoice::Cancel;
    }
    virtual OverwriteChoice overwriteWarning(const std::string &text) { return (void)text, OverwriteChoice{}; }
    // Delete Module Options: true to delete the module's file as well,
    // none when cancelled.
    virtual std::optional<bool> deleteModuleOptions(const std::string &text) { return (void)text, std::nullopt; }
    // The open document of a file, or null.
    virtual ModuleDocument *documentOn(const std::string &path) { return (void)path, nullptr; }
    // The option library's sheet of a kind on the text, under the title;
    // above 0 after OK with the edited text.
    virtual int runOptionsDialog(int kind, const std::string &title, std::string &text)
    {
        return (void)kind, (void)title, (void)text, 0;
    }
};

class CModule {
public:
    CModule(std::string fileName, std::string description, std::uint32_t origin, std::uint32_t exclude,
            std::uint32_t moduleType, std::uint32_t language, std::uint32_t editor, CProject *project);
    // A module read from a file.
    CModule(ModuleRecord record, CProject *project) : record_(std::move(record)), project_(project) {}
    // The same module for another project: no document.
    CModule(const CModule &source, CProject *target) : record_(source.record_), project_(target) {}
    // A pseudo-module that stands for a generated file.
    static std::unique_ptr<CModule> Generated(std::string fileName, std::string description, CProject *project);
    CModule(const CModule &) = delete;
    CModule &operator=(const CModule &) = delete;

    ModuleRecord &record() { return record_; }
    const ModuleRecord &record() const { return record_; }
    const std::string &GetFileName() const { return record_.fileName; }
    const std::string &GetDescription() const { return record_.description; }
    int language() const { return static_cast<int>(record_.language); }
    bool excluded() const { return record_.exclude != 0; }
    bool generated() const { return generated_; }
    CProject *project() const { return project_; }
    void setProject(CProject *project) { project_ = project; }
    ModuleDocument *document() const { return document_; }
    void setDocument(ModuleDocument *document) { document_ = document; }

    // The project's full path of the file name.
    std::string GetPath() const;
    bool IsErrorFile() const;
    bool IsOpen() const;
    bool IsModified() const;
    bool IsBuildable() const;
    void Open();
    // Saves the open document; false when the save failed (the document
    // has told the user why).
    bool Save();
    void Close();

private:
    ModuleRecord record_;
    CProject *project_ = nullptr;
    ModuleDocument *document_ = nullptr;
    bool generated_ = false;
};

// The message that carries a module made by ImportModule to the project
// manager, which owns it from then on.
struct ModulePayload : platform::MessagePayload {
    explicit ModulePayload(std::unique_ptr<CModule> m) : module(std::move(m)) {}
    std::unique_ptr<CModule> module;
};

class CProject {
public:
    explicit CProject(ProjectHost &host) : host_(host) {}
    virtual ~CProject();
    CProject(const CProject &) = delete;
    CProject &operator=(const CProject &) = delete;

    ProjectHost &host() const { return host_; }
    const std::string &path() const { return path_; }
    const std::string &title() const { return title_; }
    // The path of the project file, offered to the recent-file list when
    // asked; the title follows.
    void SetPathName(const std::string &path, bool addToRecentFiles = true);
    std::uint32_t version() const { return version_; }
    const std::vector<std::unique_ptr<CModule>> &modules() const { return modules_; }
    ProjectView *view() const { return view_.get(); }
    void setView(std::unique_ptr<ProjectView> view) { view_ = std::move(view); }
    virtual bool IsExecutable() const { return false; }

    std::string GetProjectDirectory() const;
    std::string GetAbsolutePath(const std::string &name) const;
    std::string GetRelativePath(const std::string &path) const;

    virtual void DeleteModulesAndView();
    virtual CModule *FindModule(const std::string &name) const;
    virtual bool HasOpenModules() const;
    // The module's index in the list, or none.
    virtual std::optional<std::size_t> AddModule(std::unique_ptr<CModule> module);
    std::optional<std::size_t> MoveModule(CModule *module, CModule *other);
    // Takes the module out of the list; null when it is not there.
    std::unique_ptr<CModule> RemoveModule(CModule *module);
    virtual void CloseModules();

    void ImportModule(const std::string &path, bool askEach, bool copy, bool open);
    void ImportDroppedModule(const std::vector<std::string> &dropped, std::size_t index, bool askEach, bool copy,
                             bool open);
    // Where the file of a new module lives: a file name for it, or empty
    // when none is to be added. With an empty path the module's file is
    // taken. copied is 1 when the file was copied into the project folder.
    std::string PrepareModuleFile(const std::string &path, const CModule *module, bool askEach, int &copied);
    bool SaveAsNewProject();
    bool CopyIntoProject(CProject &target);

    // False when a module's changes could not be saved.
    bool SaveModifiedModules(bool notExcludedOnly);
    // DEBUG (1) or BUILD (0) mode for the edit buffer of every open document
    // of the modules but error files: how many were told.
    int SetModuleDocsDebugMode(int mode);
    bool HasModifiedModules(bool notExcludedOnly) const;
    std::string ModifiedModuleNames() const;
    void ResetModuleKinds();
    int GetLanguageFlags() const;
    // The language a new module starts with: object or assembly when the
    // modules built are all of that kind, else C, which needs a compiler;
    // without one, assembly.
    int NewModuleLanguage(bool cCompilerAvailable) const;

    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const std::string &path);
    // False when the user keeps the project open. The questions come
    // first (QueryCloseDocument), then the close (CloseDocument): a program
    // that closes asks every document before it keeps its workspace and
    // lets them go.
    bool OnCloseDocument();
    virtual bool QueryCloseDocument();
    virtual void CloseDocument();
    // Writes the project to the file; a failure is reported and the old
    // file stays.
    bool DoSave(const std::string &path);
    // Writes the project to its own file unless the file holds it already:
    // a project opened and closed without a change is not written.
    bool SaveIfChanged();

    // The file's bytes; throws UnstorableTextError.
    virtual std::vector<std::uint8_t> Store() const;
    // Takes the file's content; false (and a message) when it cannot be a
    // project file. Nothing changes then.
    virtual bool Load(std::span<const std::uint8_t> bytes);

protected:
    std::vector<const ModuleRecord *> moduleRecords() const;
    void takeModules(ProjectFileContent &content);
    void postToFrame(unsigned message) const;

private:
    // Store() for the file at path; a text the file cannot hold is reported.
    bool storedBytes(const std::string &path, std::vector<std::uint8_t> &bytes) const;
    bool writeBytes(const std::string &path, const std::vector<std::uint8_t> &bytes) const;

    ProjectHost &host_;
    std::string path_;
    std::string title_;
    std::vector<std::unique_ptr<CModule>> modules_;
    std::uint32_t version_ = 0;
    std::unique_ptr<ProjectView> view_;
};

class CExecutableProject : public CProject {
public:
    explicit CExecutableProject(ProjectHost &host) : CProject(host) {}
    // The implicit one-file project of Build: not saved when made.
    struct Implicit {};
    CExecutableProject(ProjectHost &host, const std::string &path, Implicit);
    // The module clipboard: only the other project's path.
    struct Clipboard {};
    CExecutableProject(const CProject &other, Clipboard);

    bool IsExecutable() const override { return true; }
    bool implicit() const { return implicit_; }
    std::string &asmOptions() { return asmOptions_; }
    std::string &cOptions() { return cOptions_; }
    const std::string &asmOptions() const { return asmOptions_; }
    const std::string &cOptions() const { return cOptions_; }
    BreakpointList &breakpoints() { return breakpoints_; }
    WatchList &watches() { return watches_; }

    // Flags of CheckIncludeDirectories.
    enum : std::uint32_t {
        CStringEmpty = 0x1,
        CIncludeDiffers = 0x2,
        CAsmIncludeDiffers = 0x4,
        AsmStringEmpty = 0x8,
        AsmIncludeDiffers = 0x10,
        WorkspaceMissing = 0x40000000,
        KeyMissing = 0x80000000,
    };
    std::uint32_t CheckIncludeDirectories() const;
    void SetDefaultCOptions();
    void SetDefaultCIncludeDirectories();
    void SetDefaultAsmOptions();
    void SetDefaultAsmIncludeDirectory();
    bool IsCModuleOutput(const std::string &path) const;

    // The options of the build (project_options.cpp).
    bool IsDebugInfoEnabled() const;
    void SetDebugInfo(bool wanted);
    // Both strings get the inverse state; the project is saved.
    void ToggleDebugInfo();
    int GetProcessor() const;
    // C and Assembly Build Options: the sheet on a copy whose include
    // folders are the Include folder; OK keeps it and saves the project.
    void OnCBuildOptions();
    void OnAssemblyBuildOptions();

    CModule *FindModule(const std::string &name) const override;
    bool HasOpenModules() const override;
    std::optional<std::size_t> AddModule(std::unique_ptr<CModule> module) override;
    void CloseModules() override;
    bool OnNewDocument() override;
    bool OnOpenDocument(const std::string &path) override;
    void CloseDocument() override;
    std::vector<std::uint8_t> Store() const override;
    bool Load(std::span<const std::uint8_t> bytes) override;

private:
    std::string asmOptions_;
    std::string cOptions_;
    // Destroyed before anything else of the project: watches give their
    // pages back while the caches are there.
    BreakpointList breakpoints_;
    WatchList watches_;
    bool implicit_ = false;
};

// A library project and a project of the code wizard: modules only.
class CArchiveProject : public CProject {
public:
    using CProject::CProject;
};

class CWizardProject : public CProject {
public:
    using CProject::CProject;
};

// Save Copy of Project: a new executable project made by CopyIntoProject,
// given both option strings, saved, and let go. False when nothing was
// written.
bool SaveCopyOfProject(CExecutableProject &project);

}  // namespace plover51
