#pragma once
// The Project Manager bar: a tab per open project showing its tree, the
// active project (the one Build, the debugger, the breakpoint and watch
// lists and the SFR file follow), the module clipboard, the context menus
// of the trees, and the handlers of the private messages with which the
// trees, the source documents and the commands ask for changes of projects
// and modules. The project commands of the frame are its On... functions.

#include "platform/messages.h"
#include "plover51/project/project.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QMenu;
class QTabWidget;
class QTreeWidgetItem;

namespace plover51 {

class CProjectView;
class ZIDEFrameWnd;

class ZProjectManager : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        // Closes the project's document, with its questions; false when it
        // stays open.
        std::function<bool(CProject &)> closeProject;
        // The active project changed (null: none).
        std::function<void(CProject *)> activeChanged;
        // Opens, saves or closes a module's document.
        std::function<void(const std::string &path)> openDocument;
    };

    ZProjectManager(ProjectHost &host, ZIDEFrameWnd *frame, Callbacks callbacks, QWidget *parent = nullptr);
    ~ZProjectManager() override;

    platform::WindowHandle handle() const { return handle_; }
    QTabWidget *tabs() const { return tabs_; }

    int GetTabCount() const;
    CProject *GetProject(int i) const;
    CProjectView *GetProjectView(int i) const;
    int GetSelectedIndex() const;
    CProject *GetSelectedProject() const;
    int GetActiveIndex() const { return activeIndex_; }
    CProject *GetActiveProject() const { return GetProject(activeIndex_); }
    int IndexOf(const CProject *project) const;
    void SelectTab(int i);
    void SelectActiveProject() { SelectTab(activeIndex_); }
    void ActivateSelectedProject() { SetActiveProject(GetSelectedIndex()); }

    void AddProjectTab(CProject &project);
    // True when a project was selected; one whose close was cancelled
    // keeps its tab.
    bool CloseSelectedProject();
    bool CloseAllProjects(bool force);
    void RebuildExecutableTrees();
    void SetActiveProject(int i);
    void UpdateProjectTree(CProject *project, CModule *module);

    // The context menu of the shown tree at a point of its viewport.
    std::unique_ptr<QMenu> ContextMenu(QPoint point);
    const CProject *clipboard() const { return clipboard_.get(); }

    void CopySelectedModules(bool cut);
    void OpenSelectedModules();
    void SaveSelectedModules();
    void CloseSelectedModules();
    void ShowModuleProperties();

    // The project and module commands of the frame.
    void OnSetProjectActive();
    void OnCloseProject();
    void OnCloseAllProjects();
    void OnImportModules();
    void OnCreateModule();
    void OnOpenModules() { OpenSelectedModules(); }
    void OnSaveModules() { SaveSelectedModules(); }
    void OnSaveAllModules();
    void OnCloseModules() { CloseSelectedModules(); }
    void OnDeleteModules();
    void OnCutModules() { CopySelectedModules(true); }
    void OnCopyModules() { CopySelectedModules(false); }
    void OnPasteModules();
    void OnModuleProperties() { ShowModuleProperties(); }

    // The message handlers; the result goes back to a sender.
    std::intptr_t OnMessage(const platform::Message &message);

    // Where the drag stands (tests look).
    bool isDragging() const { return drag_.active; }

private:
    friend class ProjectTabs;
    void onTabRemoved(int index);
    bool openInBuildMode() const;
    CProjectView *shownView() const;
    // The view, project and module a message names, when they are ours.
    CProjectView *viewOf(std::intptr_t value) const;
    CProjectView *viewOfProject(std::uintptr_t value) const;
    CModule *moduleOf(std::intptr_t value, CProjectView **view = nullptr) const;
    std::vector<QTreeWidgetItem *> selectedModuleNodes(CProjectView *view) const;
    void forEachNodeOfPath(const std::string &path, const std::function<void(CProjectView &, QTreeWidgetItem *)> &f);
    void addModule(const platform::Message &message, bool imported);
    void dropFiles(const platform::Message &message);
    std::intptr_t beginDrag(const platform::Message &message);
    void dragMove(const platform::Message &message);
    void drop(const platform::Message &message);
    // A module's node and its node under "Generated Files" go with it.
    void deleteModuleNode(CProjectView &view, QTreeWidgetItem *node, const CModule &module);
    void deleteSelectedModules();
    void renameModule(const platform::Message &message);

    ProjectHost &host_;
    QPointer<ZIDEFrameWnd> frame_;
    Callbacks callbacks_;
    QTabWidget *tabs_;
    int activeIndex_ = -1;
    std::unique_ptr<CProject> clipboard_;
    std::unique_ptr<QMenu> menu_;
    platform::WindowHandle handle_ = platform::NoWindow;
    struct Drag {
        bool active = false;
        QPointer<CProjectView> view;
        QTreeWidgetItem *node = nullptr;
        QTreeWidgetItem *target = nullptr;
    } drag_;
};

}  // namespace plover51
