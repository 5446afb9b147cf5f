/*
 * Shows the open projects as tabs, one tree to a tab, and carries out the commands and messages
 * that add, open, save, move and delete their modules. Two projects matter at a time: the one
 * whose tab is shown and the active one at activeIndex_, and they can differ. Each project owns
 * its tree, so closing the project removes the tab, and onTabRemoved then puts activeIndex_ right.
 * Commands often post a message to the bar instead of acting at once; OnMessage does the work
 * later. Pointers that arrive in messages are looked up in the present tabs and trees before they
 * are used.
 */
#include "plover51/project/project_manager.h"

#include "platform/files.h"
#include "platform/qt/command_table.h"
#include "platform/qt/message_router.h"
#include "plover51/editor/source_doc.h"
#include "plover51/project/add_modules_dialog.h"
#include "plover51/project/file_dialog.h"
#include "plover51/project/module_actions.h"
#include "plover51/project/module_dialog.h"
#include "plover51/project/project_tree.h"
#include "plover51/project/tree_images.h"
#include "plover51/shell/accessors.h"
#include "plover51/shell/docking_bar.h"
#include "plover51/shell/file_kind.h"
#include "plover51/shell/frame_commands.h"
#include "plover51/shell/ide_frame.h"
#include "plover51/shell/message_boxes.h"
#include "plover51/shell/module_header.h"
#include "plover51/shell/path_helpers.h"
#include "plover51/shell/plover_app.h"
#include "plover51/shell/private_messages.h"

#include <QAction>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <ctime>
#include <span>
#include <strings.h>
#include <sys/stat.h>

namespace plover51 {

// The tab window: it tells the bar of every tab that goes, however it goes
// (closed, or its tree destroyed with its project).
class ProjectTabs : public QTabWidget {
public:
    explicit ProjectTabs(ZProjectManager &bar) : QTabWidget(&bar), bar_(bar) {}
    // Set by the bar's destructor, which takes the trees away one by one and must not be called
    // back for each of them.
    bool destroying = false;

protected:
    // Qt calls this after the page is gone: index is where the tab was, and count() is already one
    // less.
    void tabRemoved(int index) override
    {
        if (!destroying)
            bar_.onTabRemoved(index);
    }

private:
    ZProjectManager &bar_;
};

namespace {

// Document messages name their file either as text or through a document. With neither the path is
// empty, which forEachNodeOfPath takes as no match at all.
std::string pathOf(const platform::Message &message)
{
    if (const std::string *text = messageText(message))
        return *text;
    if (const auto *document = platform::payloadAs<DocumentPayload>(message); document != nullptr && document->document)
        return document->document->path().toStdString();
    return {};
}

// The context menu's items: the text after the line break of each
// command's string.
struct MenuItem {
    // The index in the menu as it stands when this row is inserted, not in the finished menu. Each
    // insertion pushes later items down, so the order of the rows counts as much as the numbers.
    int position;
    int id;  // 0: a separator, -1: the "Project Build Options" sub-menu
    const char *text;
};

constexpr MenuItem ModuleNodeItems[] = {
    {0, cmd::ModuleProperties, "Module Properties"}, {1, 0, nullptr},
    {3, cmd::ImportModules, "Import Module(s)"},     {2, cmd::OpenModules, "Edit Module"},
    {4, cmd::SaveModules, "Save Module (Ctrl+S)"},
};

// The rows run from 0 to 7 in order, so each goes in right behind the one before it and the block
// ends up ahead of Allow Docking and Hide, which were in the menu first.
constexpr MenuItem ProjectNodeItems[] = {
    {0, cmd::SetProjectActive, "Set Current Project Active (Ctrl+F10)"},
    {1, cmd::Build, "Build Active Project (F9)"},
    {2, -1, "Project Build Options"},
    {3, 0, nullptr},
    {4, cmd::ImportModules, "Import Module(s)"},
    {5, cmd::CreateModule, "Create New Module"},
    {6, cmd::CloseProject, "Close Project"},
    {7, 0, nullptr},
};

// A position past the last item appends, because insertAction with a null action adds at the end.
void insertAt(QMenu &menu, int position, QAction *action)
{
    const QList<QAction *> actions = menu.actions();
    menu.insertAction(position < actions.size() ? actions.at(position) : nullptr, action);
}

// An empty project of the same kind as the source. The kind is kept because OnPasteModules treats
// a wizard's clipboard differently, and the path because the names of the copied modules are
// resolved against it when they are pasted.
std::unique_ptr<CProject> clipboardLike(const CProject &source)
{
    std::unique_ptr<CProject> copy;
    if (source.IsExecutable())
        return std::make_unique<CExecutableProject>(source, CExecutableProject::Clipboard{});
    if (dynamic_cast<const CArchiveProject *>(&source) != nullptr)
        copy = std::make_unique<CArchiveProject>(source.host());
    else
        copy = std::make_unique<CWizardProject>(source.host());
    // The clipboard is not a project the user opened, so its path stays out of the recent-file
    // list.
    copy->SetPathName(source.path(), false);
    return copy;
}

}  // namespace

ZProjectManager::ZProjectManager(ProjectHost &host, ZIDEFrameWnd *frame, Callbacks callbacks, QWidget *parent)
    : QWidget(parent), host_(host), frame_(frame), callbacks_(std::move(callbacks)), tabs_(new ProjectTabs(*this))
{
    tabs_->setObjectName(QStringLiteral("59648"));
    tabs_->setTabPosition(QTabWidget::South);
    tabs_->setDocumentMode(true);
    tabs_->setElideMode(Qt::ElideRight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs_);
    // The handle is the address for the messages the bar posts to itself, such as those of
    // OnCreateModule and OnDeleteModules. It is obtained only when the current router is a
    // QtMessageRouter.
    if (auto *router = dynamic_cast<platform::QtMessageRouter *>(platform::currentRouter()))
        handle_ = router->registerWindow(this, [this](const platform::Message &m) { return OnMessage(m); });
}

// Unregisters first, so that no message is delivered to a bar that is half taken down.
ZProjectManager::~ZProjectManager()
{
    if (auto *router = dynamic_cast<platform::QtMessageRouter *>(platform::currentRouter()))
        if (handle_ != platform::NoWindow)
            router->unregisterWindow(handle_);
    // The projects own their trees: they go now, before the tab window
    // would delete them under the projects' feet.
    static_cast<ProjectTabs *>(tabs_)->destroying = true;
    // Dropping a view removes its tab and moves the tabs behind it forward, so the loop runs from
    // the last one down.
    for (int i = GetTabCount() - 1; i >= 0; --i)
        if (CProject *project = GetProject(i))
            project->setView(nullptr);
}

// --- Tabs ---------------------------------------------------------------------------

int ZProjectManager::GetTabCount() const { return tabs_->count(); }

// Null for an index out of range, -1 included, so callers can pass the current index or
// activeIndex_ without a test of their own.
CProjectView *ZProjectManager::GetProjectView(int i) const
{
    return i >= 0 && i < tabs_->count() ? qobject_cast<CProjectView *>(tabs_->widget(i)) : nullptr;
}

CProject *ZProjectManager::GetProject(int i) const
{
    CProjectView *view = GetProjectView(i);
    return view != nullptr ? &view->project() : nullptr;
}

int ZProjectManager::GetSelectedIndex() const { return tabs_->currentIndex(); }

CProject *ZProjectManager::GetSelectedProject() const { return GetProject(GetSelectedIndex()); }

// Gives -1 for a null project as well, so a tab without a project view is never taken for a match.
int ZProjectManager::IndexOf(const CProject *project) const
{
    for (int i = 0; i < GetTabCount(); ++i)
        if (project != nullptr && GetProject(i) == project)
            return i;
    return -1;
}

void ZProjectManager::SelectTab(int i)
{
    if (i >= 0 && i < tabs_->count())
        tabs_->setCurrentIndex(i);
}

CProjectView *ZProjectManager::shownView() const { return GetProjectView(GetSelectedIndex()); }

// The project gets the view before the tab window does and stays its owner, although addTab makes
// the view a child widget. Code that removes a project therefore destroys the view through the
// project, never through the tab window.
void ZProjectManager::AddProjectTab(CProject &project)
{
    std::unique_ptr<CProjectView> made = MakeProjectView(project);
    CProjectView *view = made.get();
    project.setView(std::move(made));
    view->Create();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](QPoint point) {
        if (view != shownView())
            return;
        // The signal gives a point of the whole widget, while itemAt in ContextMenu needs one of
        // the viewport; a header or frame would shift the two apart.
        if (std::unique_ptr<QMenu> menu = ContextMenu(view->viewport()->mapFrom(view, point)))
            menu->exec(view->mapToGlobal(point));
    });
    const int index = tabs_->addTab(view, QIcon(ProjectTabIcon(InactiveProjectIcon)),
                                    QString::fromStdString(GetPathTitle(project.path())));
    SelectTab(index);
    // The first project opened becomes the active one by itself. Later ones are only shown and
    // leave the active project as it is.
    if (activeIndex_ < 0)
        ActivateSelectedProject();
}

// Moves the icon and the bold project node from the old active tab to the new one, then tells the
// rest of the program. Calling it with the index that is already active is useful too: bold is
// taken off and put on again, which marks a project node that was just made anew.
void ZProjectManager::SetActiveProject(int i)
{
    if (i < 0 || i >= GetTabCount())
        return;
    // No view is found here when activeIndex_ is -1, which is the case for the first project and
    // after the active tab was removed.
    if (CProjectView *old = GetProjectView(activeIndex_)) {
        tabs_->setTabIcon(activeIndex_, QIcon(ProjectTabIcon(InactiveProjectIcon)));
        if (old->projectNode() != nullptr)
            old->SetBold(old->projectNode(), false);
    }
    CProjectView *view = GetProjectView(i);
    if (view->projectNode() != nullptr)
        view->SetBold(view->projectNode(), true);
    view->viewport()->update();
    // The projects lie in folders of their own under the work folder.
    if (ThePloverApp() != nullptr)
        SetWorkDirectory(GetFullPathFrom(view->project().GetProjectDirectory(), ".."));
    // Set before the titles are refreshed and the callback runs, so whatever they call already
    // sees the new index.
    activeIndex_ = i;
    tabs_->setTabIcon(i, QIcon(ProjectTabIcon(ActiveProjectIcon)));
    for (int t = 0; t < GetTabCount(); ++t)
        GetProjectView(t)->RefreshDocumentTitles();
    platform::postMessage(host_.frame(), WM_REFRESH_DEBUG_VIEWS);
    if (callbacks_.activeChanged)
        callbacks_.activeChanged(&view->project());
}

// Keeps activeIndex_ on the same project. With tab 2 active, removing tab 0 makes it 1, and
// removing tab 3 changes nothing. When the active tab itself goes, the tab now shown becomes
// active, or the callback gets null if none is left.
void ZProjectManager::onTabRemoved(int index)
{
    if (index < activeIndex_) {
        --activeIndex_;
    } else if (index == activeIndex_) {
        // Without this, SetActiveProject would take the tab that moved into the old place for the
        // previous active one and strip its icon and bold node.
        activeIndex_ = -1;
        if (GetSelectedIndex() >= 0)
            SetActiveProject(GetSelectedIndex());
        else if (callbacks_.activeChanged)
            callbacks_.activeChanged(nullptr);
    }
    update();
}

// True means only that there was a tab to close, not that the project is gone. A caller that needs
// to know compares the tab counts, as CloseAllProjects does.
bool ZProjectManager::CloseSelectedProject()
{
    CProjectView *view = shownView();
    if (view == nullptr)
        return false;
    // Closing may destroy the view along with its project; the guarded pointer then reads as null
    // and the tab is not removed a second time.
    QPointer<CProjectView> shown = view;
    const bool closed = callbacks_.closeProject && callbacks_.closeProject(view->project());
    // A closed project takes its tree, and so its tab, with it; one the
    // user kept open keeps both.
    if (closed && shown)
        tabs_->removeTab(tabs_->indexOf(shown));
    update();
    return true;
}

// Closes the shown project again and again until no tab is left. It stops with false when the user
// cancels or a project stays open, and projects closed up to then remain closed. With force the
// question about modified modules is left out here.
bool ZProjectManager::CloseAllProjects(bool force)
{
    while (CProject *project = GetSelectedProject()) {
        const int before = GetTabCount();
        if (!force && project->HasModifiedModules(true)) {
            const platform::Answer answer = FormatMessageBox(
                MB_YESNOCANCEL | MB_ICONQUESTION, "Some modules of project %s are modified.\r\nSave modified modules ?",
                GetPathFileName(project->path()).c_str());
            if (answer == platform::Answer::Cancel)
                return false;
            // The question comes up only for modules that are not excluded, but Yes saves the
            // excluded ones as well.
            if (answer == platform::Answer::Yes)
                project->SaveModifiedModules(false);
        }
        CloseSelectedProject();
        // A project that stays open is still the selected one, so going on would ask about it
        // forever.
        if (GetTabCount() == before)
            return false;  // the project stayed open
    }
    return true;
}

void ZProjectManager::RebuildExecutableTrees()
{
    for (int i = 0; i < GetTabCount(); ++i)
        if (auto *view = qobject_cast<CExecutableProjectView *>(GetProjectView(i))) {
            view->DeleteAllNodes();
            view->FillTree();
        }
    // The new project nodes are not bold, so the active project is set again. This also repeats
    // its other effects: the refresh message to the frame and the activeChanged callback.
    if (GetTabCount() > 0)
        SetActiveProject(activeIndex_);
}

// With a module, adds one node for it; without one, fills the whole tree of an executable project
// again. For other projects a null module only repaints the tree. Nothing happens while the
// project has no view or the view has no project node.
void ZProjectManager::UpdateProjectTree(CProject *project, CModule *module)
{
    auto *view = project != nullptr ? dynamic_cast<CProjectView *>(project->view()) : nullptr;
    if (view == nullptr || view->projectNode() == nullptr)
        return;
    auto *executable = qobject_cast<CExecutableProjectView *>(view);
    if (module != nullptr) {
        QTreeWidgetItem *node = nullptr;
        if (executable == nullptr) {
            node = view->InsertModuleNode(module, {}, nullptr);
        } else if (module->excluded()) {
            node = view->InsertModuleNode(module, {}, executable->excludeFolder());
        } else {
            QTreeWidgetItem *root = view->projectNode();
            // Built modules are kept ahead of the exclude folder. With the folder at index 3 the
            // node goes after child 2; with the folder at 0 there is nothing before it, so the
            // node goes first.
            const int folder = root->indexOfChild(executable->excludeFolder());
            QTreeWidgetItem *last = folder > 0 ? root->child(folder - 1) : nullptr;
            node = view->InsertModuleNode(module,
                                          last != nullptr ? CProjectView::Place{CProjectView::Place::After, last}
                                                          : CProjectView::Place{CProjectView::Place::First, nullptr},
                                          nullptr);
        }
        if (node == nullptr)
            FormatMessageBox(MB_ICONERROR, "Unable to add to the project view!");
        else
            node->parent()->setExpanded(true);
    } else if (executable != nullptr) {
        executable->DeleteAllNodes();
        executable->FillTree();
        // Filling the tree made a new project node, so the mark of the active project has to be
        // put back.
        if (IndexOf(project) == activeIndex_ && executable->projectNode() != nullptr)
            executable->SetBold(executable->projectNode(), true);
    }
    view->viewport()->update();
}

// --- The context menu -----------------------------------------------------------------

std::unique_ptr<QMenu> ZProjectManager::ContextMenu(QPoint point)
{
    // The point is in viewport coordinates. Without a dock widget as parent the bar's own two
    // items are still there but do nothing.
    auto menu = std::make_unique<QMenu>(this);
    // The bar's own two items.
    auto *dock = qobject_cast<QDockWidget *>(parentWidget());
    QAction *docking = menu->addAction(QStringLiteral("Allow Docking"));
    docking->setCheckable(true);
    // Set before the signal is connected, so showing the present state does not write the dock's
    // allowed areas back.
    docking->setChecked(dock == nullptr || dock->allowedAreas() != Qt::NoDockWidgetArea);
    connect(docking, &QAction::toggled, this, [dock](bool on) {
        if (dock != nullptr)
            dock->setAllowedAreas(on ? Qt::AllDockWidgetAreas : Qt::NoDockWidgetArea);
    });
    QAction *hide = menu->addAction(QStringLiteral("Hide"));
    connect(hide, &QAction::triggered, this, [dock] {
        if (dock != nullptr)
            dock->hide();
    });

    CProjectView *view = shownView();
    QTreeWidgetItem *node = view != nullptr ? view->itemAt(point) : nullptr;
    // Any node other than the project node gets the module items, folders and generated files
    // included. The empty area below the tree gets the project items.
    const bool onModule = node != nullptr && node != view->projectNode();
    // The commands can be chosen only in mode 0, or when there is no frame; in other modes they
    // are shown disabled.
    const bool enabled = frame_ == nullptr || frame_->IdeMode() == 0;
    // The items do nothing themselves: each one triggers the frame's action with the same id, so a
    // command has one handler wherever it is chosen. An id the frame has no action for is ignored.
    const auto command = [this, enabled](QMenu &owner, int id, const char *text) {
        auto *action = new QAction(QString::fromLatin1(text), &owner);
        action->setData(id);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, [this, id] {
            if (frame_ != nullptr)
                if (QAction *frameCommand = frame_->commands().action(id))
                    frameCommand->trigger();
        });
        return action;
    };
    // menu_ owns the sub-menu, not the menu returned. The sub-menu has to outlive this call, so it
    // is kept until the next one, and an earlier returned menu must no longer be in use by then.
    menu_.reset();
    for (const MenuItem &item :
         onModule ? std::span<const MenuItem>(ModuleNodeItems) : std::span<const MenuItem>(ProjectNodeItems)) {
        QAction *action = nullptr;
        if (item.id == 0) {
            action = new QAction(menu.get());
            action->setSeparator(true);
        } else if (item.id < 0) {
            menu_ = std::make_unique<QMenu>(QString::fromLatin1(item.text));
            menu_->addAction(command(*menu_, cmd::ProjectCompileOptions, "C Build Options"));
            menu_->addAction(command(*menu_, cmd::ProjectAssemblyOptions, "Assembly Build Options"));
            action = menu_->menuAction();
            action->setEnabled(enabled);
        } else {
            action = command(*menu, item.id, item.text);
        }
        insertAt(*menu, item.position, action);
    }
    return menu;
}

// --- Selections --------------------------------------------------------------------------

std::vector<QTreeWidgetItem *> ZProjectManager::selectedModuleNodes(CProjectView *view) const
{
    if (view == nullptr)
        return {};
    // The commands work on modules, so the project node is taken out of the selection before it is
    // read, a change the user can see. Callers still test ModuleOf for null on what is left.
    if (view->projectNode() != nullptr)
        view->projectNode()->setSelected(false);
    return view->SelectedNodes();
}

// Copies first and removes afterwards, so the clipboard is complete before a cut touches the
// project. An empty selection keeps the former clipboard. Generated files are neither copied nor
// cut.
void ZProjectManager::CopySelectedModules(bool cut)
{
    CProjectView *view = shownView();
    const std::vector<QTreeWidgetItem *> nodes = selectedModuleNodes(view);
    if (view == nullptr || nodes.empty())
        return;
    CProject &project = view->project();
    clipboard_ = clipboardLike(project);
    // The qualified call runs the plain AddModule and bypasses the override of CExecutableProject.
    // The copies belong to the clipboard project and carry no open document.
    for (QTreeWidgetItem *node : nodes)
        if (const CModule *module = CProjectView::ModuleOf(node); module != nullptr && !module->generated())
            clipboard_->CProject::AddModule(std::make_unique<CModule>(*module, clipboard_.get()));
    if (!cut)
        return;
    for (QTreeWidgetItem *node : nodes) {
        // Deleting one node can take others of the selection with it, such as the generated files
        // of a cut module, so each pointer is looked up in the tree before it is followed.
        if (!view->Contains(node))
            continue;
        CModule *module = CProjectView::ModuleOf(node);
        if (module == nullptr || module->generated())
            continue;
        // The module is held until its node is gone, since deleteModuleNode still reads it. A
        // module the project does not list gives null, and its node stays.
        if (std::unique_ptr<CModule> removed = project.RemoveModule(module))
            deleteModuleNode(*view, node, *removed);
    }
}

// Opening, saving and closing accept the nodes of generated files as well, unlike copying and
// deleting.
void ZProjectManager::OpenSelectedModules()
{
    for (QTreeWidgetItem *node : selectedModuleNodes(shownView()))
        if (CModule *module = CProjectView::ModuleOf(node))
            module->Open();
}

void ZProjectManager::SaveSelectedModules()
{
    for (QTreeWidgetItem *node : selectedModuleNodes(shownView()))
        if (CModule *module = CProjectView::ModuleOf(node))
            module->Save();
}

void ZProjectManager::CloseSelectedModules()
{
    for (QTreeWidgetItem *node : selectedModuleNodes(shownView()))
        if (CModule *module = CProjectView::ModuleOf(node))
            module->Close();
}

// Shows the dialog for the first selected node that has a module; the rest of the selection is
// ignored.
void ZProjectManager::ShowModuleProperties()
{
    CProjectView *view = shownView();
    for (QTreeWidgetItem *node : selectedModuleNodes(view)) {
        CModule *module = CProjectView::ModuleOf(node);
        if (module == nullptr)
            continue;
        CProject &project = view->project();
        CModuleDlg dialog(project, module, frame_ != nullptr ? static_cast<QWidget *>(frame_) : this);
        dialog.title = QStringLiteral("Properties of Module \"%1\"").arg(QString::fromStdString(module->GetFileName()));
        dialog.exec();
        // Posted and not called directly, so the tree is filled again only after this method is
        // done with its nodes. A zero lParam asks for the whole tree, and it is sent whether the
        // dialog was accepted or cancelled.
        platform::postMessage(host_.frame(), WM_PM_UPDATE_TREE, reinterpret_cast<std::uintptr_t>(&project), 0);
        return;
    }
}

// --- The frame's project commands ----------------------------------------------------------

bool ZProjectManager::openInBuildMode() const
{
    // EnterBuildMode is tried only when a frame is in another mode, and its answer decides whether
    // the project may be closed.
    return frame_ == nullptr || frame_->IdeMode() == 0 || frame_->EnterBuildMode();
}

void ZProjectManager::OnSetProjectActive() { ActivateSelectedProject(); }

void ZProjectManager::OnCloseProject()
{
    if (openInBuildMode())
        CloseSelectedProject();
}

void ZProjectManager::OnCloseAllProjects()
{
    if (openInBuildMode())
        CloseAllProjects(false);
}

// Shows the active project first, because addModule later puts the modules into the project of the
// shown tab, while the paths here are worked out for the active one.
void ZProjectManager::OnImportModules()
{
    SelectActiveProject();
    CProject *project = GetActiveProject();
    if (project == nullptr)
        return;
    ZFileDialog dialog(QStringLiteral("Import module(s) to project \"%1\"")
                           .arg(QString::fromStdString(GetPathFileName(project->path()))),
                       true, QStringLiteral("ASM"), QString(), QString::fromStdString(project->GetProjectDirectory()),
                       QStringLiteral("C files (*.c;*.h)|*.c; *.h|Assembly files (*.asm;*.src;*.inc)|*.asm; *.src; "
                                      "*.inc|Object files (*.obj;*.lib)|*.obj; *.lib|All files (*.*)|*.*||"),
                       1, frame_ != nullptr ? static_cast<QWidget *>(frame_) : this);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (dialog.exec() != QDialog::Accepted)
        return;
    for (const QString &chosen : dialog.selectedFiles()) {
        const std::string path = chosen.toStdString();
        // Checked again below under the prepared name: a file copied into the project folder or
        // renamed on the way can match a module that the chosen path did not.
        if (project->FindModule(path) != nullptr)
            continue;
        int copied = 0;
        const std::string name = project->PrepareModuleFile(path, nullptr, true, copied);
        if (name.empty() || project->FindModule(name) != nullptr)
            continue;
        auto module = std::make_unique<CModule>(project->GetRelativePath(name), std::string(), 0, 0, 0,
                                                static_cast<std::uint32_t>(GetFileKind(name)), 0, project);
        // The payload owns the module until addModule takes it out, so a message that is never
        // delivered frees it. Sent as a new module, its document is to be opened.
        platform::postMessage(handle_, WM_PM_ADD_NEW_MODULE, 0, 0, std::make_shared<ModulePayload>(std::move(module)));
    }
}

void ZProjectManager::OnCreateModule()
{
    // The new module is added to the project of the tab shown: show the
    // active one, whose folder the module's file is made in.
    SelectActiveProject();
    CProject *project = GetActiveProject();
    if (project == nullptr)
        return;
    CModuleDlg dialog(*project, nullptr, frame_ != nullptr ? static_cast<QWidget *>(frame_) : this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::string relative = project->GetRelativePath(dialog.name);
    // Only a file the dialog has just made gets a header; one that existed before keeps its
    // content. An empty header writes nothing, and a failed write is reported but does not stop
    // the module from being added.
    if (dialog.createdFile) {
        struct stat info {};
        // The header carries the file's own modification time, or the present time when the file
        // cannot be examined.
        const std::time_t created = ::stat(dialog.name.c_str(), &info) == 0 ? info.st_mtime : std::time(nullptr);
        std::tm local{};
        ::localtime_r(&created, &local);
        const std::string header = GeneratedModuleHeader(dialog.language, relative, local);
        if (!header.empty() && platform::saveFile(dialog.name, header) != platform::FileError::None)
            FormatSystemErrorBox(MB_ICONERROR, 0, "Unable to save %s", dialog.name.c_str());
    }
    auto module = std::make_unique<CModule>(
        relative, dialog.description, 0, dialog.exclude ? 1 : 0, static_cast<std::uint32_t>(dialog.moduleType),
        static_cast<std::uint32_t>(dialog.language), static_cast<std::uint32_t>(dialog.editor), project);
    platform::postMessage(handle_, WM_PM_ADD_NEW_MODULE, 0, 0, std::make_shared<ModulePayload>(std::move(module)));
}

// Works on the active project, even when another tab is shown, and includes the excluded modules.
void ZProjectManager::OnSaveAllModules()
{
    if (CProject *project = GetActiveProject())
        project->SaveModifiedModules(false);
}

// The questions about each module start once this command has returned, when the bar receives the
// message.
void ZProjectManager::OnDeleteModules() { platform::postMessage(handle_, WM_PM_DELETE_MODULES); }

// Pastes files, not module records: ImportModule gets only a path, so the description and settings
// of the copied module are not passed on.
void ZProjectManager::OnPasteModules()
{
    CAddModulesDlg dialog({}, clipboard_.get(), frame_ != nullptr ? static_cast<QWidget *>(frame_) : this);
    const bool wizard = dynamic_cast<const CWizardProject *>(clipboard_.get()) != nullptr;
    if (wizard) {
        dialog.radio(1)->setChecked(true);
        dialog.radio(0)->setEnabled(false);
        dialog.radio(2)->setEnabled(false);
    }
    // Runs while the dialog is open, so the clipboard and the shown project are looked up then and
    // not when the dialog was made. False means nothing was imported.
    dialog.import = [this, wizard](CAddModulesDlg &d) {
        CProject *target = GetSelectedProject();
        if (clipboard_ == nullptr || target == nullptr)
            return false;
        // A wizard's modules are not pasted anywhere.
        if (wizard)
            return target->IsExecutable();
        // When each file is asked about, the duplicate choice is not consulted; otherwise it holds
        // for all of them. Either way the pasted modules are not opened.
        for (const auto &module : clipboard_->modules()) {
            if (d.askEach())
                target->ImportModule(module->GetPath(), true, false, false);
            else
                target->ImportModule(module->GetPath(), false, d.duplicate(), false);
        }
        return true;
    };
    dialog.exec();
}

// --- Messages -----------------------------------------------------------------------------

CProjectView *ZProjectManager::viewOf(std::intptr_t value) const
{
    // A posted view may be gone by the time the message arrives, so the value is only compared
    // with the present views and never followed.
    for (int i = 0; i < GetTabCount(); ++i)
        if (reinterpret_cast<std::intptr_t>(GetProjectView(i)) == value)
            return GetProjectView(i);
    return nullptr;
}

CProjectView *ZProjectManager::viewOfProject(std::uintptr_t value) const
{
    // The same comparison for a project's address, giving the view of its tab.
    for (int i = 0; i < GetTabCount(); ++i)
        if (reinterpret_cast<std::uintptr_t>(GetProject(i)) == value)
            return GetProjectView(i);
    return nullptr;
}

// Finds only modules that have a node in one of the trees. The view is written only on a match, so
// a caller has to test the result before using it.
CModule *ZProjectManager::moduleOf(std::intptr_t value, CProjectView **view) const
{
    for (int i = 0; i < GetTabCount(); ++i)
        for (QTreeWidgetItem *node : GetProjectView(i)->AllNodes())
            if (CModule *module = CProjectView::ModuleOf(node);
                module != nullptr && reinterpret_cast<std::intptr_t>(module) == value) {
                if (view != nullptr)
                    *view = GetProjectView(i);
                return module;
            }
    return nullptr;
}

// One file can be a module of several projects, so every tab is searched and f runs for each
// match, without regard to case. It runs in the middle of the walk, so f should not add or remove
// nodes; it can rely on ModuleOf(node) not being null.
void ZProjectManager::forEachNodeOfPath(const std::string &path,
                                        const std::function<void(CProjectView &, QTreeWidgetItem *)> &f)
{
    if (path.empty())
        return;
    for (int i = 0; i < GetTabCount(); ++i) {
        CProjectView *view = GetProjectView(i);
        for (QTreeWidgetItem *node : view->AllNodes())
            if (const CModule *module = CProjectView::ModuleOf(node);
                module != nullptr && SameNoCase(module->GetPath(), path))
                f(*view, node);
    }
}

// The parameters differ between messages: most carry the project in wParam and the node in lParam,
// while the drag messages carry the view in lParam. The result matters only for the start of a
// drag; the others give 0.
std::intptr_t ZProjectManager::OnMessage(const platform::Message &message)
{
    // Looks the address up in the tree before anything reads it. The result can be null and goes
    // straight into ModuleOf below, so ModuleOf has to accept null.
    const auto nodeIn = [](CProjectView *view, std::intptr_t value) -> QTreeWidgetItem * {
        auto *node = reinterpret_cast<QTreeWidgetItem *>(value);
        return view != nullptr && view->Contains(node) ? node : nullptr;
    };
    switch (message.id) {
    case WM_PM_DOC_MODIFIED:
        forEachNodeOfPath(pathOf(message),
                          [](CProjectView &view, QTreeWidgetItem *node) { view.SetState(node, ModifiedState); });
        break;
    case WM_PM_UPDATE_TREE:
        if (CProjectView *view = viewOfProject(message.wParam)) {
            CModule *module = nullptr;
            // A module that has left the project since the message was posted is not found, and
            // the message is then dropped. Only a zero lParam means the whole tree.
            for (const auto &m : view->project().modules())
                if (reinterpret_cast<std::intptr_t>(m.get()) == message.lParam)
                    module = m.get();
            if (message.lParam == 0 || module != nullptr)
                UpdateProjectTree(&view->project(), module);
        }
        break;
    case WM_PM_ADD_NEW_MODULE: addModule(message, false); break;
    case WM_PM_ADD_MODULE_TO_PROJECT: addModule(message, true); break;
    case WM_PM_DROP_FILES: dropFiles(message); break;
    case WM_PM_BEGIN_DRAG: return beginDrag(message);
    case WM_PM_DRAG_MOVE: dragMove(message); break;
    case WM_PM_DROP: drop(message); break;
    case WM_PM_TOGGLE_DEBUG_INFO_ICON:
    case WM_PM_TOGGLE_DEBUG_INFO:
        if (CProjectView *view = viewOfProject(message.wParam); view != nullptr && view->project().IsExecutable()) {
            static_cast<CExecutableProject &>(view->project()).ToggleDebugInfo();
            // The null module makes the tree be filled again, so it shows the new state.
            UpdateProjectTree(&view->project(), nullptr);
        }
        return 0;
    case WM_PM_PROJECT_ENTER:
        if (CProjectView *view = viewOfProject(message.wParam); view != nullptr && view->projectNode() != nullptr)
            view->projectNode()->setExpanded(!view->projectNode()->isExpanded());
        break;
    case WM_PM_SAVE_MODULE:
    case WM_PM_OPEN_MODULE:
    case WM_PM_OPEN_MODULE_ENTER: {
        CProjectView *view = viewOfProject(message.wParam);
        if (CModule *module = CProjectView::ModuleOf(nodeIn(view, message.lParam))) {
            if (message.id == WM_PM_SAVE_MODULE)
                module->Save();
            else
                module->Open();
        }
        break;
    }
    case WM_PM_BEGIN_EDIT_MODULE: break;
    case WM_PM_RENAME_MODULE: renameModule(message); break;
    case WM_PM_DOC_CLOSED:
        // The document goes away, so every module that pointed to it must let go of the pointer,
        // in all projects that list the file.
        forEachNodeOfPath(pathOf(message), [](CProjectView &view, QTreeWidgetItem *node) {
            CProjectView::ModuleOf(node)->setDocument(nullptr);
            view.SetState(node, 0);
        });
        break;
    case WM_PM_DOC_OPENED: {
        const std::string path = pathOf(message);
        // The document is asked of the host by path, so modules of several projects that name the
        // same file share one document.
        forEachNodeOfPath(path, [this, &path](CProjectView &, QTreeWidgetItem *node) {
            CProjectView::ModuleOf(node)->setDocument(host_.documentOn(path));
        });
        // A document opened during a session learns the mode as the others did.
        if (frame_ != nullptr && frame_->IdeMode() == 1 && ThePloverApp() != nullptr)
            if (const auto &setMode = ThePloverApp()->hooks().debug.setDocumentsMode)
                setMode(1);
        break;
    }
    case WM_PM_DOC_SAVED:
        forEachNodeOfPath(pathOf(message), [](CProjectView &view, QTreeWidgetItem *node) { view.SetState(node, 0); });
        if (frame_ != nullptr)
            frame_->update();
        break;
    case WM_PM_REFRESH_MODULE_NODE:
        if (auto *view = qobject_cast<CExecutableProjectView *>(viewOf(static_cast<std::intptr_t>(message.wParam))))
            if (QTreeWidgetItem *node = nodeIn(view, message.lParam))
                view->RefreshModuleNode(node);
        break;
    case WM_PM_DELETE_MODULES: deleteSelectedModules(); break;
    default: break;
    }
    return 0;
}

// Moving the module out leaves the payload empty, so a message handled twice adds it only once.
void ZProjectManager::addModule(const platform::Message &message, bool imported)
{
    auto payload = std::dynamic_pointer_cast<ModulePayload>(message.payload);
    if (payload == nullptr || payload->module == nullptr)
        return;
    // A new module is always opened. An imported one is opened only when the high word of wParam
    // is set: 0x10000 opens it, 0x1 does not.
    const bool open = !imported || ((message.wParam >> 16) & 0xFFFF) != 0;
    AddModuleToProject(GetSelectedProject(), std::move(payload->module),
                       imported ? AddedBy::Import : AddedBy::NewModule, open);
}

// A single file is imported at once, with a question and opened afterwards; several go through the
// dialog first. The target is the shown project, looked up again when the dialog imports.
void ZProjectManager::dropFiles(const platform::Message &message)
{
    const auto *dropped = platform::payloadAs<DroppedFilesPayload>(message);
    CProject *project = GetSelectedProject();
    if (dropped == nullptr || dropped->files.empty())
        return;
    if (dropped->files.size() == 1) {
        if (project != nullptr)
            project->ImportDroppedModule(dropped->files, 0, true, true, true);
        return;
    }
    CAddModulesDlg dialog(dropped->files, nullptr, frame_ != nullptr ? static_cast<QWidget *>(frame_) : this);
    dialog.import = [this](CAddModulesDlg &d) {
        CProject *target = GetSelectedProject();
        if (target == nullptr)
            return false;
        d.ImportDropped(*target);
        return true;
    };
    dialog.exec();
}

// Starts a drag and gives 1, or gives 0 for an unknown view, a node no longer in its tree or a
// fixed node. Contains comes first because IsFixedNode gets the node only once it is known to
// exist.
std::intptr_t ZProjectManager::beginDrag(const platform::Message &message)
{
    CProjectView *view = viewOf(message.lParam);
    auto *node = reinterpret_cast<QTreeWidgetItem *>(message.wParam);
    if (view == nullptr || !view->Contains(node) || view->IsFixedNode(node))
        return 0;
    drag_ = {true, view, node, nullptr};
    view->BeginDragImage(node, view->viewport()->mapFromGlobal(QCursor::pos()));
    return 1;
}

void ZProjectManager::dragMove(const platform::Message &message)
{
    CProjectView *view = viewOf(message.lParam);
    if (!drag_.active || view == nullptr || view != drag_.view)
        return;
    const QPoint point = UnpackPoint(message.wParam);
    view->MoveDragImage(point);
    QTreeWidgetItem *node = view->itemAt(point);
    // Over a place that takes no drop, the last good target stays highlighted and stays the one
    // that drop uses.
    if (node != nullptr && view->IsDropTarget(node)) {
        drag_.target = node;
        view->SetDropHighlight(node);
    }
}

void ZProjectManager::drop(const platform::Message &message)
{
    CProjectView *view = viewOf(message.lParam);
    if (!drag_.active || view == nullptr || view != drag_.view)
        return;
    // The drag ends here whatever follows: with drag_ cleared, a second drop message is ignored,
    // and the image and highlight are gone before any of the returns below.
    const Drag drag = drag_;
    drag_ = {};
    view->EndDragImage();
    view->SetDropHighlight(nullptr);
    if (!view->Contains(drag.node))
        return;  // the tree was filled again meanwhile
    CModule *module = CProjectView::ModuleOf(drag.node);
    // Both nodes were stored when the pointer was over them, so both are looked up again, and a
    // drop on the dragged node itself changes nothing.
    if (drag.target == nullptr || drag.target == drag.node || module == nullptr || !view->Contains(drag.target))
        return;
    CProject &project = view->project();
    // A module node is assumed first and replaced when the target is the project node or the
    // exclude folder.
    DropTarget target{DropTarget::ModuleNode, CProjectView::ModuleOf(drag.target)};
    auto *executable = qobject_cast<CExecutableProjectView *>(view);
    if (drag.target == view->projectNode())
        target = {DropTarget::ProjectNode, nullptr};
    else if (executable != nullptr && drag.target == executable->excludeFolder())
        target = {DropTarget::ExcludeFolder, nullptr};
    if (!DropModule(project, *module, target) || executable != nullptr)
        return;  // the executable tree is filled again
    QTreeWidgetItem *root = view->projectNode();
    root->removeChild(drag.node);
    // The index is taken after the node was removed. With A, B, C and A dropped on C, C is then at
    // 1 and A goes to 2, giving B, C, A; the index from before would be one too high. A drop on
    // the project node puts the module first.
    root->insertChild(drag.target == root ? 0 : root->indexOfChild(drag.target) + 1, drag.node);
}

// The module must still exist, because the generated nodes are found through it; callers hold it
// until this returns. Deleting a node also takes it out of the tree.
void ZProjectManager::deleteModuleNode(CProjectView &view, QTreeWidgetItem *node, const CModule &module)
{
    if (auto *executable = qobject_cast<CExecutableProjectView *>(&view))
        executable->RemoveGeneratedNodes(module);
    delete node;
}

void ZProjectManager::deleteSelectedModules()
{
    CProjectView *shown = shownView();
    if (shown == nullptr)
        return;
    // Each module's questions run event loops in which the tree may be
    // filled again or the project closed: the modules are named, and the
    // tree guarded, before the first question and looked up after each.
    const QPointer<CProjectView> view(shown);
    CProject *project = &shown->project();
    std::vector<std::string> names;
    for (QTreeWidgetItem *node : selectedModuleNodes(shown))
        if (const CModule *module = CProjectView::ModuleOf(node);
            module != nullptr && !module->generated() && !shown->IsFixedNode(node))
            names.push_back(module->GetFileName());
    // True while the tree exists, still shows the same project and still has its tab. DeleteModule
    // gets it too, to ask during its own questions.
    const auto open = [&] { return !view.isNull() && &view->project() == project && tabs_->indexOf(view) >= 0; };
    for (const std::string &name : names) {
        if (!open())
            return;
        // Null when the module was not removed; the loop then goes on with the next name.
        // Otherwise removed keeps the module alive while its node is found by address and deleted,
        // and a tree filled again meanwhile may no longer have that node.
        const std::unique_ptr<CModule> removed = DeleteModule(*project, name, open);
        if (removed != nullptr && open())
            if (QTreeWidgetItem *node = view->FindNode(removed.get()))
                deleteModuleNode(*view, node, *removed);
    }
}

void ZProjectManager::renameModule(const platform::Message &message)
{
    CProjectView *view = nullptr;
    CModule *module = moduleOf(message.lParam, &view);
    const std::string *text = messageText(message);
    if (module == nullptr || text == nullptr)
        return;
    RenameModule(view->project(), *module, *text);
    // The node is looked up after the renaming, and its text comes from the module, not from what
    // was typed, so a name that was not taken over gives way to the present one.
    if (QTreeWidgetItem *node = view->FindNode(module))
        node->setText(0, QString::fromStdString(module->GetFileName()));
}

}  // namespace plover51
