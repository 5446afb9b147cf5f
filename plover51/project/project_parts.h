#pragma once
// The projects plugged into the main IDE: the project documents of the
// project template, the dialogs the operations ask through, the Project
// Manager bar with a tab per open project, and the active project, whose
// breakpoint and watch lists are the debugger's. The bar decides which
// project is active; without a frame (and so without the bar) the first
// project opened is.

#include "plover51/project/project.h"
#include "plover51/project/project_manager.h"
#include "plover51/shell/ide_hooks.h"

#include "platform/qt/document.h"

#include <QMetaObject>
#include <QPointer>

#include <map>
#include <vector>

namespace plover51 {

class CPLOVERApp;
class DebuggerParts;
class ProjectParts;
class OpenModuleDocument;

// A project as a document of the program.
class ZProjectDoc : public platform::Document {
    Q_OBJECT
public:
    // The parts must outlive the document's time in the manager's list;
    // the document itself may be deleted after them.
    explicit ZProjectDoc(ProjectParts &parts);
    ~ZProjectDoc() override;

    CExecutableProject &project() { return project_; }

    bool newDocument() override;
    bool openDocument(const QString &path) override;
    bool saveDocument(const QString &path) override;
    bool canClose() override;

private:
    CExecutableProject project_;
};

class ProjectParts : public ProjectHost {
public:
    // Fills the application's project hooks; call before InitInstance.
    ProjectParts(CPLOVERApp &app, DebuggerParts *debugger);
    ~ProjectParts() override;
    ProjectParts(const ProjectParts &) = delete;
    ProjectParts &operator=(const ProjectParts &) = delete;

    // What a workspace needs: open a project file (an open one is given
    // back), the open projects in the order they came, the active one.
    CExecutableProject *OpenProject(const std::string &path);
    std::vector<CExecutableProject *> OpenProjects() const;
    CExecutableProject *ActiveProject() const;
    void SetActiveProject(CExecutableProject *project);
    // The bar, once the frame has made it; null before and without one.
    ZProjectManager *projectManager() const { return bar_; }
    // Save Project As and Save Copy of Project, of the active project;
    // false when nothing was written.
    bool OnSaveProjectAs();
    bool OnSaveProjectCopyAs();
    // Closes every project; asking about modified modules when ask is set.
    // False when one stays open.
    bool CloseAllProjects(bool ask);

    std::string includeDirectory() const override;
    bool workspaceMissing() const override;
    std::optional<std::string> defaultOptions(int kind) const override;
    MemoryPages *memoryPages() override;
    bool isAppClosing() const override;
    platform::WindowHandle frame() const override;
    void addToRecentFiles(const std::string &path) override;
    void addProjectTab(CProject &project) override;
    void closeSelectedProject() override;
    void openProjectFile(const std::string &path) override;
    void openDocument(const std::string &path) override;
    bool isErrorDocumentOpen(const std::string &path) const override;
    void resetErrorDocument() override;
    std::optional<std::string> newProjectDialog(NewProjectMode mode, const CProject *source) override;
    AddModuleChoice addModuleOptions(const std::string &text, bool duplicate) override;
    OverwriteChoice overwriteWarning(const std::string &text) override;
    std::optional<bool> deleteModuleOptions(const std::string &text) override;
    ModuleDocument *documentOn(const std::string &path) override;
    int runOptionsDialog(int kind, const std::string &title, std::string &text) override;

private:
    friend class ZProjectDoc;
    void forget(ZProjectDoc *document);
    void forgetModuleDocument(platform::Document *document);
    void activate(ZProjectDoc *document);
    ZProjectDoc *documentOf(const CProject *project) const;
    WorkspaceProjects workspaceProjects() const;
    void restoreProjects(const WorkspaceProjects &projects);

    CPLOVERApp &app_;
    DebuggerParts *debugger_;
    std::vector<ZProjectDoc *> open_;
    ZProjectDoc *active_ = nullptr;
    bool quiet_ = false;
    QMetaObject::Connection closing_;
    QPointer<ZProjectManager> bar_;
    // The module side of each open document a module was bound to.
    std::map<platform::Document *, std::unique_ptr<OpenModuleDocument>> moduleDocuments_;
};

// The screenshot scenes of the project dialogs.
void RegisterProjectScenes();

}  // namespace plover51
