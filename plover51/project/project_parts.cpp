/*
 * Plugs the open projects into the application and answers what projects ask of their host. The
 * ProjectParts constructor fills the hooks, which look up the active project at the time of each
 * call, and its destructor clears the project, command and workspace hooks again. An opened
 * project file becomes a ZProjectDoc through the document manager, and addProjectTab enters it in
 * open_. When a document closes, the documentClosing signal leads back to forget and
 * forgetModuleDocument, which drop the project or the module binding. With a Project Manager bar
 * the active project arrives through its callback; without one, activate is called directly.
 */
#include "plover51/project/project_parts.h"

#include "platform/files.h"
#include "platform/qt/command_table.h"
#include "platform/qt/document_manager.h"
#include "plover51/debug/debugger_parts.h"
#include "plover51/editor/line_markers.h"
#include "plover51/editor/source_doc.h"
#include "plover51/project/add_modules_dialog.h"
#include "plover51/project/choice_dialogs.h"
#include "plover51/project/module_dialog.h"
#include "plover51/project/new_project_dialog.h"
#include "plover51/project/project_manager.h"
#include "plover51/project/project_tree.h"
#include "plover51/shell/accessors.h"
#include "plover51/shell/doc_templates.h"
#include "plover51/shell/docking_bar.h"
#include "plover51/shell/document_lookup.h"
#include "plover51/shell/file_kind.h"
#include "plover51/shell/frame_commands.h"
#include "plover51/shell/ide_frame.h"
#include "plover51/shell/multi_doc_template.h"
#include "plover51/shell/plover_app.h"
#include "plover51/shell/private_messages.h"
#include "plover51/shell/scenes.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <filesystem>
#include <strings.h>

namespace plover51 {

// --- OpenModuleDocument -------------------------------------------------------

// An open document as the module of its file sees it.
class OpenModuleDocument : public ModuleDocument {
public:
    OpenModuleDocument(platform::DocumentManager &documents, platform::Document *document)
        : documents_(documents), document_(document)
    {
    }
    bool IsModified() const override
    {
        // Source documents are asked through their buffer, other kinds through their own flag. A
        // document already destroyed makes the cast give null and then counts as unmodified.
        if (const auto *source = qobject_cast<const ZSourceDoc *>(document_.data()))
            return source->buffer().isModified();
        return document_ && document_->isModified();
    }
    bool Save(const std::string &path) override
    {
        if (auto *source = qobject_cast<ZSourceDoc *>(document_.data()))
            return source->DoSave(QString::fromStdString(path));
        return document_ && document_->saveDocument(QString::fromStdString(path));
    }
    void Close() override
    {
        // Closing fires documentClosing, whose handler erases the map entry that owns this object.
        // No member may be used after the call, since the object can be gone when it returns.
        if (document_)
            documents_.closeDocument(document_);
    }
    void RefreshTitles() override
    {
        if (auto *source = qobject_cast<ZSourceDoc *>(document_.data()))
            source->RefreshTitles();
    }
    void SetDebugMode(int mode) override
    {
        if (auto *source = qobject_cast<ZSourceDoc *>(document_.data()))
            source->SetDebugMode(mode);
    }

private:
    platform::DocumentManager &documents_;
    // Becomes null by itself once the document is destroyed; saving then returns false and the
    // other actions do nothing.
    QPointer<platform::Document> document_;
};

// --- ZProjectDoc -------------------------------------------------------------

ZProjectDoc::ZProjectDoc(ProjectParts &parts) : project_(parts) {}

ZProjectDoc::~ZProjectDoc() = default;

bool ZProjectDoc::newDocument()
{
    // Path and title are taken from the project only after it has been made, so a refused new
    // project leaves the document's own untouched.
    if (!project_.OnNewDocument())
        return false;
    setPath(QString::fromStdString(project_.path()));
    setTitle(QString::fromStdString(project_.title()));
    return true;
}

bool ZProjectDoc::openDocument(const QString &path) { return project_.OnOpenDocument(path.toStdString()); }

bool ZProjectDoc::saveDocument(const QString &path) { return project_.DoSave(path.toStdString()); }

bool ZProjectDoc::canClose() { return project_.QueryCloseDocument(); }

// --- ProjectParts --------------------------------------------------------------

namespace {

using Slot = std::function<void()> CommandSlots::*;
using BarCommand = void (ZProjectManager::*)();

// Pairs each command slot with the bar method it runs. The constructor fills the slots from this
// table and the destructor empties them from it, so one new row covers both.
constexpr std::pair<Slot, BarCommand> BarCommands[] = {
    {&CommandSlots::setProjectActive, &ZProjectManager::OnSetProjectActive},
    {&CommandSlots::closeProject, &ZProjectManager::OnCloseProject},
    {&CommandSlots::moduleProperties, &ZProjectManager::OnModuleProperties},
    {&CommandSlots::importModules, &ZProjectManager::OnImportModules},
    {&CommandSlots::createModule, &ZProjectManager::OnCreateModule},
    {&CommandSlots::openModules, &ZProjectManager::OnOpenModules},
    {&CommandSlots::saveModules, &ZProjectManager::OnSaveModules},
    {&CommandSlots::saveAllModules, &ZProjectManager::OnSaveAllModules},
    {&CommandSlots::closeModules, &ZProjectManager::OnCloseModules},
    {&CommandSlots::deleteModules, &ZProjectManager::OnDeleteModules},
    {&CommandSlots::cutModules, &ZProjectManager::OnCutModules},
    {&CommandSlots::copyModules, &ZProjectManager::OnCopyModules},
    {&CommandSlots::pasteModules, &ZProjectManager::OnPasteModules},
};

}  // namespace

// The hooks capture this and read active_ and bar_ when called, not now, because at this point
// there is neither an active project nor a bar. The debugger may be null, which activate allows
// for.
ProjectParts::ProjectParts(CPLOVERApp &app, DebuggerParts *debugger) : app_(app), debugger_(debugger)
{
    ProjectHooks &hooks = app_.hooks().project;
    hooks.projectDocuments = [this] { return std::make_unique<ZProjectDoc>(*this); };
    // Having no active project shows as an empty path here, as a null list in the next two hooks,
    // and as nullopt for the processor and the debug information.
    hooks.activeProjectPath = [this] { return active_ != nullptr ? active_->project().path() : std::string(); };
    hooks.activeBreakpointList = [this] { return active_ != nullptr ? &active_->project().breakpoints() : nullptr; };
    hooks.activeWatchList = [this] { return active_ != nullptr ? &active_->project().watches() : nullptr; };
    hooks.activeProcessor = [this] {
        return active_ != nullptr ? std::optional<int>(active_->project().GetProcessor()) : std::nullopt;
    };
    hooks.activeExecutableDebugInfo = [this] {
        return active_ != nullptr ? std::optional<bool>(active_->project().IsDebugInfoEnabled()) : std::nullopt;
    };
    // The mode reaches the active project's open modules, or without one
    // the active source.
    app_.hooks().debug.setDocumentsMode = [this](int mode) {
        if (active_ != nullptr) {
            active_->project().SetModuleDocsDebugMode(mode);
        } else if (ZIDEFrameWnd *frame = app_.mainFrame()) {
            if (ZSourceDoc *source = frame->GetActiveSourceDoc())
                source->SetDebugMode(mode);
        }
    };
    // The earlier hook is copied into the capture before the slot is overwritten; fetched later,
    // it would be this same lambda calling itself. It runs only if all our projects closed, so one
    // refusal stops the chain.
    hooks.closeAllProjects = [this, previous = hooks.closeAllProjects](bool ask) {
        return CloseAllProjects(ask) && (!previous || previous(ask));
    };
    hooks.documentTitleInActiveProject = [this](const std::string &path) -> std::optional<std::string> {
        if (active_ == nullptr)
            return std::nullopt;
        // The title is the module's file name, and nullopt when the active project has no module
        // with that path.
        const CModule *module = active_->project().FindModule(path);
        return module != nullptr ? std::optional<std::string>(module->GetFileName()) : std::nullopt;
    };
    // A project leaves the list as its document closes: the document
    // itself goes later.
    closing_ = QObject::connect(&app_.documents(), &platform::DocumentManager::documentClosing, &app_.documents(),
                                [this](platform::Document *document) {
                                    if (auto *project = qobject_cast<ZProjectDoc *>(document))
                                        forget(project);
                                    // Run for project documents too; a document no module was
                                    // bound to is not in the map, and the call returns at once.
                                    forgetModuleDocument(document);
                                });
    hooks.rebuildExecutableTrees = [this] {
        if (bar_ != nullptr)
            bar_->RebuildExecutableTrees();
    };
    // The bar's project and module commands, run under the frame's rules.
    for (const auto &[slot, work] : BarCommands) {
        // The bar is looked up at each call because the slots are filled before the frame makes
        // it. Until then the commands do nothing.
        app_.hooks().commands.*slot = [this, work = work] {
            if (bar_ != nullptr)
                (bar_.data()->*work)();
        };
    }
    WorkspaceHooks &workspace = app_.hooks().workspace;
    workspace.openProjects = [this] { return workspaceProjects(); };
    workspace.restoreProjects = [this](const WorkspaceProjects &projects) { restoreProjects(projects); };
    // Whoever hooked the frame's creation earlier goes first; then the bar is made, since it needs
    // the frame.
    app_.hooks().frameCreated = [this, previous = app_.hooks().frameCreated](ZIDEFrameWnd &frame) {
        if (previous)
            previous(frame);
        ZProjectManager::Callbacks callbacks;
        callbacks.closeProject = [this](CProject &project) {
            ZProjectDoc *document = documentOf(&project);
            // A project without a document in open_ counts as closed. Otherwise the answer is the
            // manager's, false when the document stays open.
            return document == nullptr || app_.documents().closeDocument(document);
        };
        // The bar reports a project, while activate works on documents. A null or unknown project
        // maps to null and leaves none active.
        callbacks.activeChanged = [this](CProject *project) { activate(documentOf(project)); };
        // bar_ is a QPointer and turns null when the widget is destroyed, which is why the other
        // methods test it before each use.
        bar_ = new ZProjectManager(*this, &frame, std::move(callbacks));
        if (DockingBar *dock = frame.bar(ProjectManagerBarId))
            dock->setContent(bar_);
        frame.dispatcher().setProjectManager(bar_->handle());
    };
}

bool ProjectParts::OnSaveProjectAs()
{
    if (active_ == nullptr)
        return false;
    CExecutableProject &project = active_->project();
    // Generated modules are closed before the project is saved under its new name, and the copy
    // command below keeps the same order. A project without a view skips the step.
    if (ProjectView *view = project.view())
        view->CloseGeneratedModules();
    return project.SaveAsNewProject();
}

bool ProjectParts::OnSaveProjectCopyAs()
{
    if (active_ == nullptr)
        return false;
    CExecutableProject &project = active_->project();
    if (ProjectView *view = project.view())
        view->CloseGeneratedModules();
    return SaveCopyOfProject(project);
}

void RegisterProjectScenes()
{
    // Each leaves its dialog open over the main window, filled in as a
    // user would have it.
    const auto open = [](QDialog *dialog) {
        // show() returns at once, so the dialogs are made with new and delete themselves when
        // closed. A local one would vanish as the scene function ends.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
    };
    const auto work = [] { return ThePloverApp()->settings().workDirectory; };
    RegisterScene(QStringLiteral("new-project"), [open, work](CPLOVERApp &app) {
        platform::DocumentTemplate *projects = app.documents().findTemplate(ProjectTemplateId);
        auto *dialog = new CNewProjectDlg(
            projects != nullptr ? FirstFilterExtension(*projects) : QString(),
            projects != nullptr ? projects->string(platform::DocumentTemplate::FilterName) : QString(),
            QString::fromStdString(work()), nullptr, NewProjectMode::New, true, app.mainFrame());
        dialog->nameEdit()->setText(QStringLiteral("blinky"));
        open(dialog);
    });
    RegisterScene(QStringLiteral("module-properties"), [open, work](CPLOVERApp &app) {
        // Host and project are static because the dialog stays open after this function returns
        // and still refers to the project and its module.
        static ProjectHost host;
        static CExecutableProject project(host);
        std::filesystem::create_directories(work() + "/blinky");
        project.SetPathName(work() + "/blinky/blinky.zpr", false);
        // On a second run the static project still holds the module of the first. Emptying it
        // makes the new main.asm the front one, which the dialog is given below.
        project.DeleteModulesAndView();
        project.AddModule(std::make_unique<CModule>("main.asm", "Blinks P1.0 from timer 0", 0, 0, 0, 1, 0, nullptr));
        auto *dialog = new CModuleDlg(project, project.modules().front().get(), app.mainFrame());
        open(dialog);
    });
    RegisterScene(QStringLiteral("add-module-options"), [open, work](CPLOVERApp &app) {
        auto *dialog = new CAddModuleOptionsDlg(app.mainFrame());
        dialog->setText(QString::fromStdString("Copy\t/home/user/lib/serial.asm\r\nto\t" + work() +
                                               "/blinky\r\n\r\nor use in place ?"));
        open(dialog);
    });
    RegisterScene(QStringLiteral("overwrite-warning"), [open, work](CPLOVERApp &app) {
        auto *dialog = new COverwriteWarningDlg(app.mainFrame());
        dialog->setText(QString::fromStdString(
            "Source file \"serial.asm\" already exists in project directory\r\n\r\n" + work() + "/blinky"));
        open(dialog);
    });
    RegisterScene(QStringLiteral("project-manager"), [work](CPLOVERApp &app) {
        // Two projects of the work folder, the first one's tree open.
        static ProjectHost host;
        const struct {
            const char *name;
            std::vector<std::pair<const char *, std::uint32_t>> modules;
        } made[] = {
            {"blinky", {{"main.asm", 0}, {"timer.asm", 0}, {"ports.c", 0}, {"notes.txt", 1}, {"old_delay.asm", 1}}},
            {"serial", {{"uart.asm", 0}, {"buffer.c", 0}}},
        };
        std::vector<std::string> paths;
        for (const auto &m : made) {
            const std::string folder = work() + "/" + m.name;
            std::filesystem::create_directories(folder);
            // This project lives for one pass of the loop and serves only to write the file. The
            // open project comes from reading that file back below, by the same route as any other
            // project.
            CExecutableProject project(host);
            project.SetPathName(folder + "/" + m.name + ".zpr", false);
            for (const auto &[file, exclude] : m.modules) {
                (void)platform::saveFile(folder + "/" + file, "\n");
                // The fourth argument is the number beside the file name in the table above: 1 for
                // notes.txt and old_delay.asm, 0 for the rest.
                project.AddModule(std::make_unique<CModule>(file, "", 0, exclude, 0, GetFileKind(file), 0, nullptr));
            }
            // A project that could not be saved is left out, so no attempt is made to open a
            // missing file.
            if (project.DoSave(project.path()))
                paths.push_back(project.path());
        }
        for (const std::string &path : paths)
            app.documents().openDocumentFile(QString::fromStdString(path));
        if (ZProjectManager *bar = app.mainFrame()->findChild<ZProjectManager *>()) {
            bar->SelectTab(0);
            // A first start leaves the nodes as made; the scene shows them
            // as every later start does.
            if (auto *tree = qobject_cast<CExecutableProjectView *>(bar->GetProjectView(0))) {
                // The modules first: their refresh makes the nodes of their
                // generated files anew, refreshed in turn.
                std::vector<QTreeWidgetItem *> modules;
                for (QTreeWidgetItem *node : tree->AllNodes())
                    if (const CModule *module = CProjectView::ModuleOf(node); module != nullptr && !module->generated())
                        modules.push_back(node);
                // The nodes were gathered first because a refresh replaces child nodes, and
                // walking the tree meanwhile could meet deleted ones. For the same reason the next
                // loop asks for the nodes again.
                for (QTreeWidgetItem *node : modules)
                    tree->RefreshModuleNode(node);
                for (QTreeWidgetItem *node : tree->AllNodes())
                    if (const CModule *module = CProjectView::ModuleOf(node); module != nullptr && module->generated())
                        tree->RefreshModuleNode(node);
                tree->expandAll();
                tree->clearSelection();
                if (QTreeWidgetItem *node = tree->FindNode(bar->GetProject(0)->modules().front().get()))
                    node->setSelected(true);
            }
        }
    });
    RegisterScene(QStringLiteral("add-modules"), [open](CPLOVERApp &app) {
        auto *dialog = new CAddModulesDlg(
            {"/home/user/lib/serial.asm", "/home/user/lib/delay.c", "/home/user/lib/io.obj"}, nullptr, app.mainFrame());
        open(dialog);
    });
}

ProjectParts::~ProjectParts()
{
    // Nothing of ours outlives the parts: the application would reach the
    // documents and the hooks after they are gone.
    for (ZProjectDoc *document : std::vector<ZProjectDoc *>(open_))
        app_.documents().discardDocument(document);
    open_.clear();
    active_ = nullptr;
    moduleDocuments_.clear();
    // The connection belongs to the document manager, which outlives this object, so Qt would not
    // end it by itself. Left in place, the handler would run with a dangling this.
    QObject::disconnect(closing_);
    ProjectHooks &hooks = app_.hooks().project;
    hooks.projectDocuments = nullptr;
    hooks.activeProjectPath = nullptr;
    hooks.activeBreakpointList = nullptr;
    hooks.activeWatchList = nullptr;
    hooks.activeProcessor = nullptr;
    hooks.activeExecutableDebugInfo = nullptr;
    app_.hooks().debug.setDocumentsMode = nullptr;
    hooks.closeAllProjects = nullptr;
    for (const auto &[slot, work] : BarCommands)
        app_.hooks().commands.*slot = nullptr;
    hooks.documentTitleInActiveProject = nullptr;
    hooks.rebuildExecutableTrees = nullptr;
    app_.hooks().workspace.openProjects = nullptr;
    app_.hooks().workspace.restoreProjects = nullptr;
}

// Gives null when the file does not open and also when it opens as some other kind of document.
// The project belongs to its document, so the pointer holds only as long as that does.
CExecutableProject *ProjectParts::OpenProject(const std::string &path)
{
    platform::Document *document = app_.documents().openDocumentFile(QString::fromStdString(path));
    auto *project = qobject_cast<ZProjectDoc *>(document);
    return project != nullptr ? &project->project() : nullptr;
}

std::vector<CExecutableProject *> ProjectParts::OpenProjects() const
{
    std::vector<CExecutableProject *> projects;
    for (ZProjectDoc *document : open_)
        projects.push_back(&document->project());
    return projects;
}

CExecutableProject *ProjectParts::ActiveProject() const { return active_ != nullptr ? &active_->project() : nullptr; }

void ProjectParts::SetActiveProject(CExecutableProject *project)
{
    // With a bar the request goes through its tab index, and active_ follows by way of the
    // activeChanged callback. Setting active_ directly would leave the bar showing another project
    // as active.
    if (bar_ != nullptr)
        bar_->SetActiveProject(bar_->IndexOf(project));
    else
        activate(documentOf(project));
}

// The single place where active_ takes a new document during normal work. Choosing the same one
// again returns early, without redrawing marks or telling the frame.
void ProjectParts::activate(ZProjectDoc *document)
{
    if (document == active_)
        return;
    // The marks in the open sources follow the breakpoint list in force.
    if (debugger_ != nullptr)
        debugger_->breakpoints().UnmarkAllBreakpointLines();
    // The breakpoint list in force is reached through active_, so the old marks go before this
    // assignment and the new ones come after it. In another order the marks would be worked out
    // from the wrong project's list.
    active_ = document;
    // Only the sources already open get their marks: a project change
    // opens no file.
    if (debugger_ != nullptr)
        debugger_->breakpoints().MarkOpenBreakpointLines();
    if (ZIDEFrameWnd *frame = app_.mainFrame())
        platform::postMessage(frame->handle(), WM_TOOLCHAIN_CHANGED);
}

// Tries every project even after one refuses. With three open and the second refusing, the first
// and third still close and the result is false.
bool ProjectParts::CloseAllProjects(bool ask)
{
    // The old value is put back at the end, not simply false, so a call made inside another quiet
    // one does not end the outer one's quiet.
    const bool wasQuiet = quiet_;
    quiet_ = !ask;
    bool all = true;
    // A copy is walked because each close erases its document from open_. closeDocument stands
    // left of && so that it runs even when all is already false.
    for (ZProjectDoc *document : std::vector<ZProjectDoc *>(open_))
        all = app_.documents().closeDocument(document) && all;
    quiet_ = wasQuiet;
    return all;
}

// Matches by the address of the project inside each document. A null pointer, or a project not in
// open_, gives null.
ZProjectDoc *ProjectParts::documentOf(const CProject *project) const
{
    const auto found =
        std::find_if(open_.begin(), open_.end(), [project](ZProjectDoc *d) { return &d->project() == project; });
    return found != open_.end() ? *found : nullptr;
}

// Called as the document closes. A document not in open_ is ignored, so a second call does no
// harm.
void ProjectParts::forget(ZProjectDoc *document)
{
    const auto found = std::find(open_.begin(), open_.end(), document);
    if (found == open_.end())
        return;
    // Taken out before CloseDocument runs, so whatever that sets off no longer finds the project
    // through documentOf. If the bar already activated another project meanwhile, the test below
    // fails and nothing more is done. Without a bar the oldest remaining project takes over:
    // closing A of A and B activates B, and closing B then activates none.
    open_.erase(found);
    // Asked before, closed now; its tree and tab go with its modules.
    document->project().CloseDocument();
    // With the bar, its tab went with the project's tree and the bar chose
    // the next active project.
    if (document == active_)
        activate(bar_ != nullptr ? documentOf(bar_->GetActiveProject()) : open_.empty() ? nullptr : open_.front());
}

void ProjectParts::forgetModuleDocument(platform::Document *document)
{
    // The map has entries only for documents that documentOn was asked about; for others there is
    // no module to unbind.
    const auto found = moduleDocuments_.find(document);
    if (found == moduleDocuments_.end())
        return;
    // No module keeps a document that is closing.
    const auto unbind = [&](const CProject &project) {
        for (const auto &module : project.modules())
            if (module->document() == found->second.get())
                module->setDocument(nullptr);
    };
    for (ZProjectDoc *open : open_)
        unbind(open->project());
    // Modules can also hang on tree nodes without being in a project's own list, so the nodes of
    // each tab are searched as well.
    if (bar_ != nullptr)
        for (int i = 0; i < bar_->GetTabCount(); ++i)
            for (QTreeWidgetItem *node : bar_->GetProjectView(i)->AllNodes())
                if (CModule *module = CProjectView::ModuleOf(node); module && module->document() == found->second.get())
                    module->setDocument(nullptr);
    // Erased last: the searches above compare with this object's address, and modules hold plain
    // pointers to it that must be cleared before it is destroyed.
    moduleDocuments_.erase(found);
}

// Finds only documents that are already open and opens none; an empty path or an unopened file
// gives null. The map keeps ownership of the result, which is valid until the document closes.
ModuleDocument *ProjectParts::documentOn(const std::string &path)
{
    platform::Document *document = nullptr;
    if (path.empty() || !FindOpenDocument(app_.documents(), QString::fromStdString(path), document) ||
        document == nullptr)
        return nullptr;
    // A first request inserts an empty entry, filled just below. Later requests get the same
    // object, and forgetModuleDocument relies on that when it compares addresses.
    std::unique_ptr<OpenModuleDocument> &bound = moduleDocuments_[document];
    if (bound == nullptr)
        bound = std::make_unique<OpenModuleDocument>(app_.documents(), document);
    return bound.get();
}

WorkspaceProjects ProjectParts::workspaceProjects() const
{
    WorkspaceProjects projects;
    // With a bar, the order of the paths is that of its tabs, because its active and selected
    // indexes count tabs and not entries of open_.
    if (bar_ != nullptr) {
        for (int i = 0; i < bar_->GetTabCount(); ++i)
            projects.paths.push_back(bar_->GetProject(i)->path());
        projects.active = bar_->GetActiveIndex();
        projects.selected = bar_->GetSelectedIndex();
        return projects;
    }
    for (ZProjectDoc *document : open_) {
        // The index is the number of paths gathered so far, so it is taken before this one is
        // added. With A and B open and B active, one path is there when B comes up, and active
        // becomes 1.
        if (document == active_)
            projects.active = projects.selected = static_cast<int>(projects.paths.size());
        projects.paths.push_back(document->project().path());
    }
    return projects;
}

void ProjectParts::restoreProjects(const WorkspaceProjects &projects)
{
    // A project that no longer opens leaves out only itself.
    CExecutableProject *active = nullptr;
    CExecutableProject *selected = nullptr;
    for (std::size_t i = 0; i < projects.paths.size(); ++i) {
        CExecutableProject *project = OpenProject(projects.paths[i]);
        // Compares positions in the saved list, not among the projects that opened. For A, B and C
        // with active 2, C is still chosen when B fails to open.
        if (static_cast<int>(i) == projects.active)
            active = project;
        if (static_cast<int>(i) == projects.selected)
            selected = project;
    }
    if (active != nullptr)
        SetActiveProject(active);
    // The tab index is asked of the bar, since a project that failed to open, or tabs already
    // there, can shift it from the saved position.
    if (bar_ != nullptr && selected != nullptr)
        bar_->SelectTab(bar_->IndexOf(selected));
}

std::string ProjectParts::includeDirectory() const { return app_.settings().includeDirectory; }

bool ProjectParts::workspaceMissing() const { return app_.isWorkspaceMissing(); }

std::optional<std::string> ProjectParts::defaultOptions(int kind) const
{
    std::string text;
    // A result of 0 or less means there are no defaults and becomes nullopt, which callers can
    // tell from a default text that is empty.
    if (GetDefaultOptions(kind, text) <= 0)
        return std::nullopt;
    return text;
}

MemoryPages *ProjectParts::memoryPages() { return app_.memoryPages(); }

// Also true while CloseAllProjects runs without asking, so for that time projects see the same
// answer as when the whole program closes.
bool ProjectParts::isAppClosing() const { return quiet_ || app_.isClosing(); }

platform::WindowHandle ProjectParts::frame() const
{
    ZIDEFrameWnd *frame = app_.mainFrame();
    // Without a main frame the answer is NoWindow, so callers that post messages need no frame
    // check of their own.
    return frame != nullptr ? frame->handle() : platform::NoWindow;
}

void ProjectParts::addToRecentFiles(const std::string &path) { app_.addRecentFile(QString::fromStdString(path)); }

// The project hands over only itself, and its document is not in open_ yet, so documentOf could
// not find it. All documents are searched instead for the one holding this project; one already
// listed is not added twice.
void ProjectParts::addProjectTab(CProject &project)
{
    // Made by the template: the document is the one being opened or made.
    for (platform::Document *document : app_.documents().allDocuments()) {
        auto *projectDocument = qobject_cast<ZProjectDoc *>(document);
        if (projectDocument != nullptr && &projectDocument->project() == &project &&
            std::find(open_.begin(), open_.end(), projectDocument) == open_.end())
            open_.push_back(projectDocument);
    }
    // The document must be in open_ by now: if the bar makes the new project active, its callback
    // looks the document up there. Without a bar, the first executable project becomes active and
    // later ones leave it so.
    if (bar_ != nullptr)
        bar_->AddProjectTab(project);
    else if (active_ == nullptr && project.IsExecutable())
        activate(documentOf(&project));
}

void ProjectParts::closeSelectedProject()
{
    if (active_ != nullptr)
        app_.documents().closeDocument(active_);
}

void ProjectParts::openProjectFile(const std::string &path) { OpenProject(path); }

void ProjectParts::openDocument(const std::string &path)
{
    app_.documents().openDocumentFile(QString::fromStdString(path));
}

bool ProjectParts::isErrorDocumentOpen(const std::string &path) const
{
    const platform::Document *document = app_.errorDocument();
    // Paths are compared without regard to case, so /w/Build.err matches /w/build.err. With no
    // error document the answer is false.
    return document != nullptr && ::strcasecmp(document->path().toStdString().c_str(), path.c_str()) == 0;
}

void ProjectParts::resetErrorDocument() { NewErrorDocument(); }

std::optional<std::string> ProjectParts::newProjectDialog(NewProjectMode mode, const CProject *source)
{
    // If the project template is not registered, the dialog still runs, with an empty extension
    // and filter name.
    platform::DocumentTemplate *projects = app_.documents().findTemplate(ProjectTemplateId);
    const QString extension = projects != nullptr ? FirstFilterExtension(*projects) : QString();
    const QString filterName =
        projects != nullptr ? projects->string(platform::DocumentTemplate::FilterName) : QString();
    CNewProjectDlg dialog(extension, filterName, QString::fromStdString(app_.settings().workDirectory), source, mode,
                          true, app_.mainFrame());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.name().toStdString();
}

AddModuleChoice ProjectParts::addModuleOptions(const std::string &text, bool duplicate)
{
    CAddModuleOptionsDlg dialog(app_.mainFrame());
    // The flag goes in as the preset choice and is read back as the user's. It counts only when
    // the dialog is accepted; anything else is Cancel.
    dialog.duplicate = duplicate;
    dialog.setText(QString::fromStdString(text));
    if (dialog.exec() != QDialog::Accepted)
        return AddModuleChoice::Cancel;
    return dialog.duplicate ? AddModuleChoice::Duplicate : AddModuleChoice::UseInPlace;
}

std::optional<bool> ProjectParts::deleteModuleOptions(const std::string &text)
{
    CDeleteModuleDlg dialog(app_.mainFrame());
    dialog.setText(QString::fromStdString(text));
    // Three answers are told apart: nullopt for a cancelled dialog, and true or false for an
    // accepted one, with or without deleting the file.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.deleteFile();
}

OverwriteChoice ProjectParts::overwriteWarning(const std::string &text)
{
    COverwriteWarningDlg dialog(app_.mainFrame());
    dialog.setText(QString::fromStdString(text));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // Indexed by the dialog's choice, so the order here has to match the dialog's own numbering: 0
    // overwrites, 1 renames the existing file, 2 renames the copied one. A fourth choice needs an
    // entry here, or the index runs past the end.
    constexpr OverwriteChoice::Kind kinds[] = {OverwriteChoice::Overwrite, OverwriteChoice::RenameExisting,
                                               OverwriteChoice::RenameCopied};
    return {kinds[dialog.choice()], dialog.newName().toStdString()};
}

int ProjectParts::runOptionsDialog(int kind, const std::string &title, std::string &text)
{
    // The title is set by kind in a separate call, so it has to come before the dialog runs. The
    // text goes in as the starting options and carries the edits back, which the project keeps
    // only for a result above 0.
    SetOptionsDialogTitle(kind, title.c_str());
    return RunOptionsDialog(kind, text);
}

}  // namespace plover51
