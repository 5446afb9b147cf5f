/*
 * Saves the IDE's layout as a tree of named nodes and rebuilds the layout from such a tree. The
 * tree goes either to a workspace file or into nested profile groups, as the current storage says;
 * switching the storage forgets the current workspace, so it must come before a load or save.
 * Loading reads the whole tree first, then closes what is open, then restores windows, dock state,
 * bars, projects and memory pages in that order. Other parts of the IDE take part through hooks,
 * which may be empty. File workspaces opened or saved by command also enter a short recent list
 * kept in the profile.
 */
#include "plover51/shell/workspace_manager.h"

#include "platform/files.h"
#include "platform/qt/command_table.h"
#include "platform/qt/document_manager.h"
#include "plover51/editor/source_view.h"
#include "plover51/shell/docking_bar.h"
#include "plover51/shell/frame_commands.h"
#include "plover51/shell/ide_frame.h"
#include "plover51/shell/message_boxes.h"
#include "plover51/shell/plover_app.h"
#include "plover51/shell/profile.h"

#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSettings>

#include <cerrno>
#include <cstring>

namespace plover51 {

namespace {

constexpr int RecentCount = 4;
const QString RecentSection = QStringLiteral("Recent Workspace List");
const QString FileFilter = QStringLiteral("Workspace Files (*.wsp)");

// The bars the workspace shows or hides, by their value names.
constexpr struct {
    int id;
    const char *value;
} WorkspaceBars[] = {
    {ProjectManagerBarId, "ProjectManagerVisible"},
    {OutputBarId, "OutputManagerVisible"},
    {SfrBarId, "SfrManagerVisible"},
    {TtyBarId, "TTYWindowVisible"},
};

// Every std::string that becomes a QString here is taken as UTF-8, which toStdString also produces
// on the way back.
QString toQt(const std::string &text) { return QString::fromStdString(text); }

// The profile group a workspace named by a path lives in: the path's
// folders become nested groups.
QString registryGroup(const std::string &name)
{
    // QSettings separates groups by a slash, so C:\work\demo becomes C:/work/demo, three groups
    // deep. Leading slashes go, so /home/demo becomes home/demo.
    QString group = toQt(name);
    group.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (group.startsWith(QLatin1Char('/')))
        group.remove(0, 1);
    return group;
}

void writeNode(QSettings &settings, const WorkspaceNode &node)
{
    // Each beginGroup is matched by an endGroup after the children, so the settings object is back
    // at the caller's group when this returns.
    settings.beginGroup(toQt(node.name()));
    for (const auto &[name, value] : node.values())
        settings.setValue(toQt(name), toQt(value));
    for (const WorkspaceNode &child : node.children())
        writeNode(settings, child);
    settings.endGroup();
}

void readNode(QSettings &settings, WorkspaceNode &node)
{
    // childKeys and childGroups list just the present level; the recursion takes care of the
    // deeper ones.
    for (const QString &key : settings.childKeys())
        node.setValue(key.toStdString(), settings.value(key).toString().toStdString());
    for (const QString &group : settings.childGroups()) {
        settings.beginGroup(group);
        readNode(settings, node.child(group.toStdString()));
        settings.endGroup();
    }
}

WindowPlacement placementOf(const QWidget &window)
{
    // A maximized or minimized window is saved with the rectangle it returns to, not the one it
    // fills now.
    const QRect r = window.isMaximized() || window.isMinimized() ? window.normalGeometry() : window.geometry();
    // showCmd is 1 for normal, 2 for minimized and 3 for maximized. QRect::right() is the last
    // column inside, so 1 is added: left 10 and width 100 give right() 109 and are stored as 110,
    // and place() gets 110 - 10 = 100 back.
    return {window.isMinimized() ? 2 : window.isMaximized() ? 3 : 1, r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

void place(QWidget &window, const WindowPlacement &p)
{
    // An empty or reversed rectangle is not applied, but the show state still is. The geometry is
    // set first, so that a maximized window has it to return to.
    if (p.right > p.left && p.bottom > p.top)
        window.setGeometry(p.left, p.top, p.right - p.left, p.bottom - p.top);
    if (p.showCmd == 3)
        window.showMaximized();
    else if (p.showCmd == 2)
        window.showMinimized();
    else
        window.showNormal();
}

QMdiSubWindow *frameOf(QMdiArea &area, const QWidget *view)
{
    // Finds the MDI window that holds the view directly; null when the view is not in the area.
    for (QMdiSubWindow *child : area.subWindowList())
        if (child->widget() == view)
            return child;
    return nullptr;
}

std::string numbered(const char *name, long long i) { return name + std::to_string(i); }

}  // namespace

ZWorkspaceManager::ZWorkspaceManager(CPLOVERApp &app) : app_(app)
{
    // Slots are numbered from 1, and empty ones are skipped, so a gap in the profile closes up in
    // the list.
    for (int i = 1; i <= RecentCount; ++i) {
        const std::string name = GetProfileString(RecentSection, QStringLiteral("Workspace%1").arg(i), {});
        if (!name.empty())
            recent_.append(toQt(name));
    }
    IdeHooks &hooks = app_.hooks();
    WorkspaceHooks &workspace = hooks.workspace;
    // The default workspace lives in the profile, so the storage is switched for this one call and
    // then set back to files. The second switch also clears current_, so the default never becomes
    // the named workspace that saveNamedWorkspace writes.
    workspace.loadDefault = [this](const std::string &name) {
        SetStorage(Storage::Registry);
        const bool loaded = LoadWorkspace(name, true);
        SetStorage(Storage::File);
        return loaded;
    };
    workspace.saveDefault = [this](const std::string &name) {
        SetStorage(Storage::Registry);
        SaveWorkspace(name);
        SetStorage(Storage::File);
    };
    workspace.saveNamedWorkspace = [this] {
        // False tells the caller that no named workspace is in force and nothing was written.
        if (!current_)
            return false;
        SaveWorkspace(*current_);
        current_.reset();
        return true;
    };
    // The hook set before this one is kept and called first, so that several parts can act on the
    // new frame.
    hooks.frameCreated = [this, previous = hooks.frameCreated](ZIDEFrameWnd &frame) {
        if (previous)
            previous(frame);
        onFrameCreated(frame);
    };
}

ZWorkspaceManager::~ZWorkspaceManager() = default;

void ZWorkspaceManager::onFrameCreated(ZIDEFrameWnd &frame)
{
    platform::CommandTable &commands = frame.commands();
    auto add = [&commands](int id, std::function<void()> handler, std::function<bool()> enabled = {}) {
        // The command's existing text is read and passed on, since the new entry would otherwise
        // carry an empty one.
        QAction *old = commands.action(id);
        commands.add({id, old != nullptr ? old->text() : QString(), {}, {}, std::move(handler), std::move(enabled)});
    };
    add(cmd::WorkspaceOpen, [this] { OnOpenWorkspace(); });
    add(cmd::WorkspaceSave, [this] { OnSaveWorkspace(); });
    add(cmd::WorkspaceClose, [this] { OnCloseWorkspace(); });
    // This command does nothing itself: it carries the submenu, and is enabled while the recent
    // list has entries.
    add(
        cmd::RecentWorkspaces, [] {}, [this] { return !recent_.isEmpty(); });
    auto *menu = new QMenu(&frame);
    commands.action(cmd::RecentWorkspaces)->setMenu(menu);
    // The entries are made each time the menu opens, so changes to the recent list need not be
    // passed on to it.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillRecentMenu(*menu); });
}

void ZWorkspaceManager::fillRecentMenu(QMenu &menu)
{
    menu.clear();
    int n = 0;
    for (const QString &name : recent_) {
        // The number becomes the entry's mnemonic. The name is put in last, so a percent sign in a
        // path is not taken for a place marker.
        QAction *entry = menu.addAction(QStringLiteral("&%1 %2").arg(++n).arg(name));
        // The name is captured by value, because opening a workspace reorders recent_ while the
        // entry is still in use.
        connect(entry, &QAction::triggered, this, [this, name] { OpenRecentWorkspace(name); });
    }
}

// --- Storage -------------------------------------------------------------------

void ZWorkspaceManager::SetStorage(Storage storage)
{
    storage_ = storage;
    // A name is meaningful just within its storage: a profile name must not later be written as a
    // file path.
    current_.reset();
}

// Gives none when there is no usable workspace. problem is filled just for a file that is too
// large; otherwise it stays empty, and LoadWorkspace shows its general message.
std::optional<WorkspaceNode> ZWorkspaceManager::read(const std::string &name, std::string &problem) const
{
    if (storage_ == Storage::File) {
        const platform::FileRead file = platform::readWholeFile(name, platform::kMaxSmallFileBytes);
        if (file.error == platform::FileError::TooLarge)
            problem = platform::tooLargeText("workspace file", name, file.size, platform::kMaxSmallFileBytes);
        return file.ok() ? ReadWorkspaceProfile(file.bytes) : std::nullopt;
    }
    auto profile = OpenProfile();
    profile->beginGroup(registryGroup(name));
    // The test comes before the root group is entered, so a name never saved gives none instead of
    // an empty tree.
    if (!profile->childGroups().contains(QLatin1String(WorkspaceRootName), Qt::CaseInsensitive))
        return std::nullopt;
    profile->beginGroup(QLatin1String(WorkspaceRootName));
    WorkspaceNode root(WorkspaceRootName);
    readNode(*profile, root);
    return root;
}

bool ZWorkspaceManager::write(const std::string &name, const WorkspaceNode &root) const
{
    if (storage_ == Storage::File) {
        const platform::FileError error = platform::saveFile(name, WriteWorkspaceProfile(root));
        // The box is shown here, so callers need not report the failure again. For a failed write
        // the reason is in errno; other errors have their own text.
        if (error != platform::FileError::None) {
            FormatMessageBox(MB_ICONERROR, "Cannot save the workspace %s: %s.", name.c_str(),
                             error == platform::FileError::WriteFailed ? std::strerror(errno)
                                                                       : platform::fileErrorText(error));
            return false;
        }
        return true;
    }
    auto profile = OpenProfile();
    // The old groups are removed first. If ten documents were saved before and three now,
    // Document-3 to Document-9 would otherwise remain and be opened by the next load.
    profile->remove(registryGroup(name));
    profile->beginGroup(registryGroup(name));
    // The root node writes its own name as a group, which is the group read() looks for.
    writeNode(*profile, root);
    profile->endGroup();
    return true;
}

// --- Load, save, close ---------------------------------------------------------

bool ZWorkspaceManager::LoadWorkspace(const std::string &name, bool quiet)
{
    std::string problem;
    // The tree is read before anything is closed, so an invalid workspace leaves the open
    // documents and projects alone.
    const std::optional<WorkspaceNode> root = read(name, problem);
    if (!root) {
        if (!quiet && problem.empty())
            FormatMessageBox(MB_ICONEXCLAMATION, "Invalid workspace. Operation has been cancelled.");
        else if (!quiet)
            FormatMessageBox(MB_ICONEXCLAMATION, "%s Operation has been cancelled.", problem.c_str());
        // A name that cannot be loaded leaves the recent list even when quiet is set; quiet
        // suppresses the messages alone.
        RemoveRecentWorkspace(toQt(name));
        return false;
    }
    // When the user keeps a document open, the load stops here with nothing restored.
    if (!CloseWorkspace())
        return false;
    RestoreTree(*root);
    current_ = name;
    return true;
}

bool ZWorkspaceManager::SaveWorkspace(const std::string &name)
{
    // A failed write leaves the current name and the recent list as they were.
    if (!write(name, BuildTree()))
        return false;
    current_ = name;
    // Profile workspaces stay out of the recent list, whose entries are opened as files.
    if (storage_ == Storage::File)
        addRecent(toQt(name));
    return true;
}

bool ZWorkspaceManager::CloseWorkspace()
{
    // Documents close first because this step can be refused; the projects are then still open.
    if (!app_.documents().closeAllDocuments())
        return false;
    if (const auto &closeProjects = app_.hooks().project.closeAllProjects)
        closeProjects(false);
    current_.reset();
    return true;
}

// --- The tree ------------------------------------------------------------------

WorkspaceNode ZWorkspaceManager::BuildTree() const
{
    WorkspaceNode root(WorkspaceRootName);
    ZIDEFrameWnd *frame = app_.mainFrame();
    // Without a main frame the tree is a bare root, which RestoreTree can read without harm to the
    // layout: each part it looks for may be absent.
    if (frame == nullptr)
        return root;
    root.setBytes("DockState", std::string(frame->saveState().toStdString()));

    WorkspaceNode &frames = root.child("Frames");
    WorkspaceNode &main = frames.child("MainFrame");
    main.setBytes("WindowPlacement", EncodeWindowPlacement(placementOf(*frame)));
    main.setValue("Title", frame->windowTitle().toStdString());

    // One node per listed document with a path, counted over the templates
    // in order; one frame node per view.
    WorkspaceNode &children = frames.child("ChildFrames");
    const QList<platform::DocumentTemplate *> templates = app_.documents().templates();
    QMdiArea &area = *frame->mdiArea();
    int n = 0;
    for (platform::DocumentTemplate *t : templates) {
        const QString typeName = t->string(platform::DocumentTemplate::FileTypeId);
        // Several templates can share a type name, so the index counts the earlier ones of the
        // same name. The third template called "A" gets 2, whatever other names stand between.
        int templateIndex = 0;
        for (platform::DocumentTemplate *other : templates) {
            if (other == t)
                break;
            if (other->string(platform::DocumentTemplate::FileTypeId) == typeName)
                ++templateIndex;
        }
        for (platform::Document *document : t->documents()) {
            // A document with no path could not be opened again. It is skipped before n is raised,
            // which keeps the numbers without gaps; the restore stops at the first number it does
            // not find.
            if (document->path().isEmpty() || document->views().isEmpty())
                continue;
            WorkspaceNode &node = children.child(numbered("Document-", n++));
            int k = 0;
            for (QWidget *view : document->views()) {
                WorkspaceNode &viewFrame = node.child(numbered("ViewFrame-", k++));
                viewFrame.setValue("DocPathName", document->path().toStdString());
                viewFrame.setValue("DocumentString", typeName.toStdString());
                viewFrame.setInt("DocTemplateIndex", templateIndex);
                // A view without an MDI window still gets its node, but with no placement or
                // active flag.
                if (QMdiSubWindow *child = frameOf(area, view)) {
                    viewFrame.setBytes("WindowPlacement", EncodeWindowPlacement(placementOf(*child)));
                    viewFrame.setFlag("IsActiveChildFrame", area.activeSubWindow() == child);
                }
                if (auto *source = qobject_cast<ZSourceView *>(view)) {
                    int line = 0;
                    int column = 0;
                    source->getCursorPosition(&line, &column);
                    viewFrame.setInt("CursorPos", EncodeCursorPos(line, column));
                }
            }
        }
    }

    WorkspaceNode &layout = root.child("WindowLayout");
    // A bar the frame does not have writes no flag, and the restore then leaves that bar as it is.
    for (const auto &bar : WorkspaceBars)
        if (const DockingBar *dock = frame->bar(bar.id))
            layout.setFlag(bar.value, !dock->isHidden());
    const WorkspaceHooks &hooks = app_.hooks().workspace;
    // Without the hook a default list is saved, so ProjectCount is 0; the memory pages below are
    // handled the same way.
    const WorkspaceProjects projects = hooks.openProjects ? hooks.openProjects() : WorkspaceProjects{};
    for (std::size_t i = 0; i < projects.paths.size(); ++i)
        layout.setValue(numbered("Project", static_cast<long long>(i)), projects.paths[i]);
    layout.setInt("ProjectCount", static_cast<long long>(projects.paths.size()));
    layout.setInt("ActiveProject", projects.active);
    layout.setInt("SelectedProject", projects.selected);
    const WorkspaceMemoryPages pages = hooks.memoryPages ? hooks.memoryPages() : WorkspaceMemoryPages{};
    for (std::size_t i = 0; i < pages.pages.size(); ++i)
        layout.setValue(numbered("MemPage", static_cast<long long>(i)),
                        std::to_string(pages.pages[i].first) + " " + std::to_string(pages.pages[i].second));
    layout.setInt("MemPageCount", static_cast<long long>(pages.pages.size()));
    layout.setInt("SelectedMemPage", pages.selected);
    return root;
}

void ZWorkspaceManager::RestoreTree(const WorkspaceNode &root)
{
    ZIDEFrameWnd *frame = app_.mainFrame();
    if (frame == nullptr)
        return;
    if (const WorkspaceNode *frames = root.findChild("Frames")) {
        if (const WorkspaceNode *main = frames->findChild("MainFrame")) {
            if (const auto bytes = main->bytesValue("WindowPlacement"))
                if (const auto placement = DecodeWindowPlacement(*bytes))
                    place(*frame, *placement);
            if (const auto title = main->value("Title"))
                frame->setWindowTitle(toQt(*title));
        }
        restoreFrames(*frames);
    }
    // The dock state comes after the frame's geometry, and the bar flags in the layout come after
    // the dock state, so where the two disagree about a bar being shown the flag wins.
    if (const auto state = root.bytesValue("DockState"))
        frame->restoreState(QByteArray::fromStdString(*state));
    if (const WorkspaceNode *layout = root.findChild("WindowLayout"))
        restoreLayout(*layout);
}

void ZWorkspaceManager::restoreFrames(const WorkspaceNode &frames)
{
    const WorkspaceNode *children = frames.findChild("ChildFrames");
    if (children == nullptr)
        return;
    QMdiArea &area = *app_.mainFrame()->mdiArea();
    const QList<platform::DocumentTemplate *> templates = app_.documents().templates();
    QMdiSubWindow *active = nullptr;
    // Counts up until a number is missing, so the nodes need no stored count.
    for (int n = 0; const WorkspaceNode *node = children->findChild(numbered("Document-", n)); ++n) {
        // The first frame opens the document, each further one is another
        // window on it.
        platform::Document *document = nullptr;
        for (int k = 0; const WorkspaceNode *viewFrame = node->findChild(numbered("ViewFrame-", k)); ++k) {
            QWidget *view = nullptr;
            if (document == nullptr) {
                const std::optional<std::string> path = viewFrame->value("DocPathName");
                // document stays null here, so the next frame node tries to open the document with
                // its own path.
                if (!path || path->empty())
                    continue;
                // The template of that type name and index, else any that fits.
                platform::DocumentTemplate *chosen = nullptr;
                const QString typeName = toQt(viewFrame->value("DocumentString").value_or(""));
                long long index = viewFrame->intValue("DocTemplateIndex").value_or(0);
                // index goes down just on templates whose type name matches. With index 1, the
                // first match compares 1 and leaves 0, and the second match is chosen.
                for (platform::DocumentTemplate *t : templates)
                    if (t->string(platform::DocumentTemplate::FileTypeId) == typeName && index-- == 0) {
                        chosen = t;
                        break;
                    }
                // When no template matches, or the match has no views, the document manager
                // chooses one for the path.
                document = chosen != nullptr && chosen->hasViews() ? chosen->openDocumentFile(toQt(*path))
                                                                   : app_.documents().openDocumentFile(toQt(*path));
                if (document == nullptr)
                    break;  // a file that is gone fails only its own open
                view = document->firstView();
            } else if (document->docTemplate() != nullptr) {
                // Further frames take the document opened above; their own paths are not read.
                view = document->docTemplate()->createView(*document, true);
            }
            if (QMdiSubWindow *child = view != nullptr ? frameOf(area, view) : nullptr) {
                // Placements are for free windows; in the tabbed mode they are left unused.
                if (area.viewMode() == QMdiArea::SubWindowView)
                    if (const auto bytes = viewFrame->bytesValue("WindowPlacement"))
                        if (const auto placement = DecodeWindowPlacement(*bytes))
                            place(*child, *placement);
                // The active window is remembered and activated after the loop, because windows
                // opened later could take the activation.
                if (viewFrame->flagValue("IsActiveChildFrame").value_or(false))
                    active = child;
            }
            if (auto *source = qobject_cast<ZSourceView *>(view))
                if (const auto position = viewFrame->intValue("CursorPos")) {
                    const auto [line, column] = DecodeCursorPos(*position);
                    // The cursor is set after the document is loaded and its window placed, then
                    // its line is brought into view.
                    source->setCursorPosition(line, column);
                    source->ensureLineVisible(line);
                }
        }
        // A further view in a listed frame: frames here hold one view, so it
        // gets a window of its own.
        for (int k = 0; document != nullptr && document->docTemplate() != nullptr &&
             node->findChild(numbered("AdditionalViewPerFrame-", k)) != nullptr;
             ++k)
            document->docTemplate()->createView(*document, true);
    }
    if (active != nullptr)
        area.setActiveSubWindow(active);
}

void ZWorkspaceManager::restoreLayout(const WorkspaceNode &layout)
{
    ZIDEFrameWnd *frame = app_.mainFrame();
    for (const auto &bar : WorkspaceBars)
        if (const auto shown = layout.flagValue(bar.value))
            if (DockingBar *dock = frame->bar(bar.id))
                dock->setVisible(*shown);
    const WorkspaceHooks &hooks = app_.hooks().workspace;
    // A missing count means the workspace says nothing about projects, and the hook is not called;
    // a count of 0 does call it, with an empty list.
    if (const auto count = layout.intValue("ProjectCount"); count && hooks.restoreProjects) {
        WorkspaceProjects projects;
        // The count comes from the stored data, so the limit of 4096 keeps a damaged value from
        // running the loop for very long.
        for (long long i = 0; i < *count && i < 4096; ++i)
            if (const auto path = layout.value(numbered("Project", i)))
                projects.paths.push_back(*path);
        // -1 stands for no project when the value is missing.
        projects.active = static_cast<int>(layout.intValue("ActiveProject").value_or(-1));
        projects.selected = static_cast<int>(layout.intValue("SelectedProject").value_or(-1));
        hooks.restoreProjects(projects);
    }
    if (const auto count = layout.intValue("MemPageCount"); count && hooks.restoreMemoryPages) {
        WorkspaceMemoryPages pages;
        for (long long i = 0; i < *count && i < 4096; ++i) {
            const auto text = layout.value(numbered("MemPage", i));
            int space = 0;
            int page = 0;
            // Both numbers must be there: "2 5" gives the pair (2, 5), while "2" alone is passed
            // over.
            if (text && std::sscanf(text->c_str(), "%d %d", &space, &page) == 2)
                pages.pages.emplace_back(space, page);
        }
        pages.selected = static_cast<int>(layout.intValue("SelectedMemPage").value_or(-1));
        hooks.restoreMemoryPages(pages);
    }
}

// --- Commands and the recent list ----------------------------------------------

void ZWorkspaceManager::OnOpenWorkspace()
{
    const QString path =
        QFileDialog::getOpenFileName(app_.mainFrame(), QStringLiteral("Open Workspace"), QString(), FileFilter);
    // Cancelling returns before SetStorage, so the current workspace keeps its name.
    if (path.isEmpty())
        return;
    SetStorage(Storage::File);
    if (LoadWorkspace(path.toStdString(), false))
        addRecent(path);
}

void ZWorkspaceManager::OnSaveWorkspace()
{
    // current_ is offered as the file name and has to be read before SetStorage clears it.
    QString path = QFileDialog::getSaveFileName(app_.mainFrame(), QStringLiteral("Save Workspace"),
                                                current_ ? toQt(*current_) : QString(), FileFilter);
    if (path.isEmpty())
        return;
    // The ending is compared without regard to case: "demo" becomes "demo.wsp" and "DEMO.WSP"
    // stays.
    if (!path.endsWith(QStringLiteral(".wsp"), Qt::CaseInsensitive))
        path += QStringLiteral(".wsp");
    SetStorage(Storage::File);
    SaveWorkspace(path.toStdString());
}

void ZWorkspaceManager::OnCloseWorkspace() { CloseWorkspace(); }

void ZWorkspaceManager::OpenRecentWorkspace(const QString &name)
{
    SetStorage(Storage::File);
    // A successful load moves the name to the front; a failed read has already taken it off the
    // list.
    if (LoadWorkspace(name.toStdString(), false))
        addRecent(name);
}

void ZWorkspaceManager::addRecent(const QString &name)
{
    // Removing the name first keeps it from standing twice. With A, B, C, D, adding C gives C, A,
    // B, D, while adding E gives E, A, B, C and drops D.
    recent_.removeAll(name);
    recent_.prepend(name);
    while (recent_.size() > RecentCount)
        recent_.removeLast();
    saveRecent();
}

void ZWorkspaceManager::RemoveRecentWorkspace(const QString &name)
{
    // The profile is written just when the name was listed.
    if (recent_.removeAll(name) > 0)
        saveRecent();
}

void ZWorkspaceManager::saveRecent() const
{
    // All four slots are written, unused ones as empty strings, so a name dropped from the list
    // does not come back from an old slot at the next start.
    for (int i = 0; i < RecentCount; ++i)
        WriteProfileString(RecentSection, QStringLiteral("Workspace%1").arg(i + 1),
                           i < recent_.size() ? recent_.at(i).toStdString() : std::string());
}

}  // namespace plover51
