// The Project Manager bar and the project trees in the main IDE started
// for real, offscreen: what the trees show, which project is active, the
// context menus, the messages the frame hands on, and the open projects
// kept in the workspace across a restart.

#include "tests/plover51/shell/ide_fixture.h"

#include "platform/files.h"

#include "plover51/debug/debugger_parts.h"
#include "plover51/editor/source_doc.h"
#include "plover51/project/project_file.h"
#include "plover51/project/project_manager.h"
#include "plover51/project/project_parts.h"
#include "plover51/project/project_tree.h"
#include "plover51/project/tree_images.h"
#include "plover51/shell/file_kind.h"
#include "plover51/shell/private_messages.h"
#include "plover51/shell/workspace_manager.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

using namespace plover51;
using namespace plover51::test;
namespace fs = std::filesystem;

namespace {

// A non-zero exclude puts the module under "Exclude From Build" in an executable project's tree.
// Members left out of the braces take their defaults, so {"main.asm", 0} has no text and
// writeProject gives its file the line "; main.asm".
struct Module {
    const char *name;
    std::uint32_t exclude;
    const char *text = nullptr;  // "; <name>" when none
};

// Depth, label, image and state of every node, from the top.
std::vector<std::string> dump(const CProjectView &view)
{
    std::vector<std::string> lines;
    for (QTreeWidgetItem *node : view.AllNodes()) {
        // Counts the parents, so the project node is at depth 0. The line "2 notes.txt 7 0" means
        // depth 2, the label, image 7 and state 0.
        int depth = 0;
        for (QTreeWidgetItem *up = node->parent(); up != nullptr; up = up->parent())
            ++depth;
        lines.push_back(std::to_string(depth) + " " + node->text(0).toStdString() + " " +
                        std::to_string(view.ImageOf(node)) + " " + std::to_string(view.StateOf(node)));
    }
    return lines;
}

// Lets the posted messages and what they post in turn be handled.
void settle()
{
    // One quiet round is not enough, because handling a Qt event can post a message and a message
    // can start Qt work. Three rounds in a row without a message end the loop, and a handled
    // message starts the count again. The limit of 1000 rounds ends the wait when messages keep
    // producing new ones.
    for (int idle = 0, rounds = 0; idle < 3 && rounds < 1000; ++rounds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        idle = platform::pumpMessages() ? 0 : idle + 1;
    }
}

// Answers the next modal dialog as soon as it shows.
void whenDialog(std::function<void(QDialog &)> answer)
{
    // A modal dialog runs its own event loop inside the call that opens it, so the answer must be
    // arranged before that call. The timer fires within that loop and handles one dialog, so each
    // expected dialog needs its own whenDialog. If none comes, the timer goes on waiting and would
    // take the next one.
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            // Stopped before answering, because the answer may run events itself and would
            // otherwise be called again for the same dialog. The timer is deleted later since this
            // code runs inside its own signal.
            timer->stop();
            timer->deleteLater();
            answer(*dialog);
        }
    });
    timer->start();
}

void press(QDialog &dialog, const char *id) { dialog.findChild<QPushButton *>(QString::fromLatin1(id))->click(); }

// Runs the IDE with its parts, which refer to one another, so building and tearing down follow a
// fixed order. A test calls startIde or startWithWorkspace first; bar, view, open and writeProject
// need the parts that these create.
class ProjectManagerTest : public IdeTest {
protected:
    void TearDown() override
    {
        stopIde();
        IdeTest::TearDown();
    }
    // The user closes the window; the parts go before the program, as in
    // main.
    void stopIde()
    {
        if (!app)
            return;
        if (ZIDEFrameWnd *f = app->mainFrame(); f != nullptr && f->isVisible())
            f->close();
        app->ExitInstance();
        // The reverse of startIde: projects was given a pointer to debugger, and all three parts
        // were given app, so each goes before what it refers to.
        workspace.reset();
        projects.reset();
        debugger.reset();
        app.reset();
        QCoreApplication::processEvents();
    }
    bool startIde()
    {
        // The parts are created between the program object and InitInstance, because the start
        // itself reopens the projects of the workspace and needs them there. debugger comes before
        // projects, which takes its pointer.
        app = std::make_unique<CPLOVERApp>();
        debugger = std::make_unique<DebuggerParts>(*app);
        projects = std::make_unique<ProjectParts>(*app, debugger.get());
        workspace = std::make_unique<ZWorkspaceManager>(*app);
        return app->InitInstance();
    }
    void restart()
    {
        // Pointers to projects, views, nodes and documents taken before this call are no longer
        // valid after it.
        stopIde();
        ASSERT_TRUE(startIde());
    }
    // A start after one that left the default workspace.
    void startWithWorkspace()
    {
        // The first start finds no workspace and leaves one when it is closed, so only the second
        // runs with one. The trees differ between the two, and the tests of complete trees begin
        // here.
        keepSettings();
        ASSERT_TRUE(startIde());
        restart();
        ASSERT_FALSE(app->isWorkspaceMissing());
    }

    // A saved project Work/<name>/<name>.zpr with a file for each module.
    std::string writeProject(const std::string &name, std::initializer_list<Module> modules)
    {
        const std::string folder = scratch / ("Work/" + name);
        fs::create_directories(folder);
        // Serves only to write the file and ends with this function; open then loads the project
        // anew from the disk.
        CExecutableProject project(*projects);
        project.SetPathName(folder + "/" + name + ".zpr", false);
        for (const Module &m : modules) {
            project.AddModule(std::make_unique<CModule>(m.name, "", 0, m.exclude, 0, GetFileKind(m.name), 0, nullptr));
            scratch.write("Work/" + name + "/" + m.name,
                          m.text != nullptr ? m.text : "; " + std::string(m.name) + "\n");
        }
        // With complete option strings and this installation's include folders, opening the
        // project later neither asks a question nor changes the file. Tests that expect no message
        // boxes or an unchanged file time depend on it.
        project.SetDefaultAsmOptions();
        project.SetDefaultAsmIncludeDirectory();
        project.SetDefaultCOptions();
        project.SetDefaultCIncludeDirectories();
        EXPECT_TRUE(project.DoSave(project.path()));
        return project.path();
    }
    CExecutableProject *open(const std::string &name, std::initializer_list<Module> modules = {})
    {
        // The files are written again at each call, so a name can be used once more after its
        // project was closed. settle then lets the work posted during the opening finish before a
        // test looks at the tree.
        CExecutableProject *project = projects->OpenProject(writeProject(name, modules));
        settle();
        return project;
    }

    ZProjectManager &bar() { return *projects->projectManager(); }
    CProjectView &view(const CProject *project) { return *bar().GetProjectView(bar().IndexOf(project)); }
    QTreeWidgetItem *node(const CProject *project, const std::string &label)
    {
        // Returns the first match from the top. main.asm can appear twice, as a module and under
        // "Generated Files", and the module's own node comes first. A null result means that no
        // node has the label, which some tests expect.
        for (QTreeWidgetItem *n : view(project).AllNodes())
            if (n->text(0).toStdString() == label)
                return n;
        return nullptr;
    }
    std::vector<std::string> tabs()
    {
        std::vector<std::string> names;
        for (int i = 0; i < bar().GetTabCount(); ++i)
            names.push_back(bar().tabs()->tabText(i).toStdString());
        return names;
    }
    void toFrame(unsigned id, std::uintptr_t wParam, std::intptr_t lParam,
                 std::shared_ptr<platform::MessagePayload> payload = nullptr)
    {
        // Posts to the frame and not to the bar, so the handing on by the frame is tested along
        // with the handler. Objects travel in wParam and lParam as addresses, converted by id and
        // lp.
        platform::postMessage(frame().handle(), id, wParam, lParam, std::move(payload));
        settle();
    }
    static std::uintptr_t id(const void *p) { return reinterpret_cast<std::uintptr_t>(p); }
    static std::intptr_t lp(const void *p) { return reinterpret_cast<std::intptr_t>(p); }

    // Declared in the order they are built. Members are destroyed from last to first and before
    // the base class that holds app, so the order holds even when stopIde did not run.
    std::unique_ptr<DebuggerParts> debugger;
    std::unique_ptr<ProjectParts> projects;
    std::unique_ptr<ZWorkspaceManager> workspace;
};

constexpr std::initializer_list<Module> Blinky = {{"main.asm", 0}, {"util.c", 0}, {"notes.txt", 1}, {"old.asm", 1}};

}  // namespace

TEST_F(ProjectManagerTest, ExecutableTreesByFixtureAndToolChain)
{
    startWithWorkspace();
    // Under "Generated Files", after the project's outputs: a node per
    // included real module with its includes and, under the current chain,
    // the outputs of its build.
    const std::vector<std::string> blinkyModules = {
        "2 main.asm 1 0", "3 Includes 8 0", "3 .lst 8 0", "3 .err 8 0",     "2 util.c 1 0", "3 Includes 8 0", "3 C 8 0",
        "4 .out 8 0",     "4 .err 8 0",     "4 .src 8 0", "3 Assembly 9 0", "4 .lst 8 0",   "4 .err 8 0"};
    const auto tree = [](std::vector<std::string> head, const std::vector<std::string> &tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const struct {
        const char *name;
        std::initializer_list<Module> modules;
        int toolChain;
        std::vector<std::string> tree;
    } cases[] = {
        {"empty", {}, 0, {"0 empty 0 0", "1 Exclude From Build 2 0", "1 Generated Files 3 0", "2 .hex 8 0"}},
        {"blinky", Blinky, 0,
         tree({"0 blinky 0 0", "1 main.asm 1 0", "1 util.c 1 0", "1 Exclude From Build 2 0", "2 notes.txt 7 0",
               "2 old.asm 7 0", "1 Generated Files 3 0", "2 .hex 8 0"},
              blinkyModules)},
        // The older chain: the modules' includes alone.
        {"blinky1",
         Blinky,
         1,
         {"0 blinky1 0 0", "1 main.asm 1 0", "1 util.c 1 0", "1 Exclude From Build 2 0", "2 notes.txt 7 0",
          "2 old.asm 7 0", "1 Generated Files 3 0", "2 .asm 8 0", "2 .hex 8 0", "2 .err 8 0", "2 .lst 8 0",
          "2 main.asm 1 0", "3 Includes 8 0", "2 util.c 1 0", "3 Includes 8 0"}},
        // Assembly alone: no generated assembly file; a module of the
        // collection file's name numbers it.
        {"tone",
         {{"tone.asm", 0}},
         1,
         {"0 tone 0 0", "1 tone.asm 1 0", "1 Exclude From Build 2 0", "1 Generated Files 3 0", "2 tone0.hex 8 0",
          "2 tone0.err 8 0", "2 tone0.lst 8 0", "2 tone.asm 1 0", "3 Includes 8 0"}},
        // An include file under its module; an object module has no node.
        {"sensor",
         {{"sensor.asm", 0, "#include \"ports.inc\"\n"}, {"ports.inc", 1}, {"maths.obj", 0}},
         0,
         {"0 sensor 0 0", "1 sensor.asm 1 0", "1 maths.obj 1 0", "1 Exclude From Build 2 0", "2 ports.inc 7 0",
          "1 Generated Files 3 0", "2 .hex 8 0", "2 sensor.asm 1 0", "3 Includes 8 0", "4 ports.inc 8 0", "3 .lst 8 0",
          "3 .err 8 0"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Set before open, because the tree is filled according to the chain in force at that
        // moment.
        app->settings().toolChain = c.toolChain;
        CExecutableProject *project = open(c.name, c.modules);
        ASSERT_NE(project, nullptr);
        EXPECT_EQ(dump(view(project)), c.tree);
        // The generated files are found as the project's modules.
        const std::string lst = project->GetProjectDirectory() + "/" + c.name + (c.modules.size() == 1 ? "0" : "") +
            (c.toolChain == 0 ? ".hex" : ".lst");
        EXPECT_NE(project->FindModule(lst), nullptr);
    }
    // Switching the tool chain fills the trees again.
    app->SetToolChain(0);
    settle();
    // The third project opened, filled under chain 1. The last case had already put the setting
    // back to 0 without touching this tree, so the new contents come from SetToolChain.
    CProject *blinky1 = bar().GetProject(2);
    EXPECT_EQ(dump(view(blinky1)),
              tree({"0 blinky1 0 0", "1 main.asm 1 0", "1 util.c 1 0", "1 Exclude From Build 2 0", "2 notes.txt 7 0",
                    "2 old.asm 7 0", "1 Generated Files 3 0", "2 .hex 8 0"},
                   blinkyModules));
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(ProjectManagerTest, AStartWithoutTheWorkspaceLeavesModuleNodesAsMade)
{
    // A single start, with no earlier one to leave a workspace. Compared with blinky in the test
    // before, the excluded modules have image 1 instead of 7, the output shows its full name
    // instead of .hex, and the nodes for includes and build outputs of each module are missing.
    ASSERT_TRUE(startIde());
    ASSERT_TRUE(app->isWorkspaceMissing());
    CExecutableProject *project = open("blinky", Blinky);
    EXPECT_EQ(
        dump(view(project)),
        (std::vector<std::string>{"0 blinky 0 0", "1 main.asm 1 0", "1 util.c 1 0", "1 Exclude From Build 2 0",
                                  "2 notes.txt 1 0", "2 old.asm 1 0", "1 Generated Files 3 0", "2 blinky.hex 1 0"}));
}

TEST_F(ProjectManagerTest, LibraryAndWizardTrees)
{
    startWithWorkspace();
    fs::create_directories(scratch / "Work/lib");
    for (const bool wizard : {false, true}) {
        std::unique_ptr<CProject> project = wizard
            ? std::unique_ptr<CProject>(std::make_unique<CWizardProject>(*projects))
            : std::make_unique<CArchiveProject>(*projects);
        // These projects are neither saved nor added to the bar; the view is made from the project
        // alone.
        project->SetPathName(scratch / "Work/lib/lib.zpr", false);
        project->AddModule(std::make_unique<CModule>("b.asm", "", 0, 0, 0, 1, 0, nullptr));
        // Excluded, yet it stays beside the other module: these trees have no "Exclude From Build"
        // node. That b.asm comes before a.txt shows the order of adding, not of the alphabet.
        project->AddModule(std::make_unique<CModule>("a.txt", "", 0, 1, 0, 4, 0, nullptr));
        std::unique_ptr<CProjectView> view = MakeProjectView(*project);
        view->Create();
        settle();
        EXPECT_EQ(dump(*view), (std::vector<std::string>{"0 lib 0 0", "1 b.asm 1 0", "1 a.txt 1 0"}));
        EXPECT_EQ(view->iconSize(), QSize(46, 20));
        QTreeWidgetItem *module = view->AllNodes()[1];
        // A wizard's modules are fixed and take no drop, a library's are the opposite. The project
        // node is fixed in both.
        EXPECT_EQ(view->IsFixedNode(module), wizard);
        EXPECT_EQ(view->IsDropTarget(module), !wizard);
        EXPECT_TRUE(view->IsFixedNode(view->projectNode()));
    }
}

TEST_F(ProjectManagerTest, ActiveIndexAfterCloses)
{
    startWithWorkspace();
    // In the first two cases another project than the active one goes: closing c leaves a at index
    // 0, and closing a moves c from index 2 to 1 while it stays active. In the last two the active
    // one itself goes: after b the next tab c takes over, and after d, the last tab, the one to
    // its left does.
    const struct {
        int active;
        int closed;  // the tab selected and closed
        std::vector<std::string> tabs;
        const char *activeAfter;
    } cases[] = {
        {0, 2, {"a", "b", "d"}, "a"},
        {2, 0, {"b", "c", "d"}, "c"},
        {1, 1, {"a", "c", "d"}, "c"},  // the tab shown next becomes active
        {3, 3, {"a", "b", "c"}, "c"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.active) + " " + std::to_string(c.closed));
        // One of these pointers goes stale with the close, so the checks after it ask the bar
        // instead.
        std::vector<CExecutableProject *> all;
        for (const char *name : {"a", "b", "c", "d"})
            all.push_back(open(name));
        projects->SetActiveProject(all[static_cast<std::size_t>(c.active)]);
        bar().SelectTab(c.closed);
        EXPECT_TRUE(bar().CloseSelectedProject());
        settle();
        EXPECT_EQ(tabs(), c.tabs);
        ASSERT_NE(bar().GetActiveProject(), nullptr);
        EXPECT_EQ(bar().GetActiveProject()->title(),
                  scratch / ("Work/" + std::string(c.activeAfter) + "/" + c.activeAfter + ".zpr"));
        EXPECT_EQ(projects->ActiveProject(), bar().GetActiveProject());
        EXPECT_EQ(bar().tabs()->tabText(bar().GetActiveIndex()).toStdString(), c.activeAfter);
        EXPECT_TRUE(bar().GetProjectView(bar().GetActiveIndex())->projectNode()->font(0).bold());
        // The work folder holds the active project's folder.
        EXPECT_EQ(app->settings().workDirectory, scratch / "Work");
        // Empties the bar, so the tabs of the next case are numbered from 0 again.
        EXPECT_TRUE(bar().CloseAllProjects(true));
        EXPECT_EQ(bar().GetActiveIndex(), -1);
        EXPECT_EQ(projects->ActiveProject(), nullptr);
    }
    EXPECT_FALSE(bar().CloseSelectedProject());
}

TEST_F(ProjectManagerTest, ContextMenusInTheirOrder)
{
    startWithWorkspace();
    CExecutableProject *project = open("blinky", Blinky);
    CProjectView &tree = view(project);
    const auto items = [&](QTreeWidgetItem *at) {
        // A null node stands for the empty area, since y = 5000 lies far below the few rows. The
        // menu there is the same as on the project node.
        const QPoint point = at != nullptr ? tree.visualItemRect(at).center() : QPoint(5, 5000);
        std::unique_ptr<QMenu> menu = bar().ContextMenu(point);
        std::vector<std::string> texts;
        for (QAction *action : menu->actions())
            texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        return texts;
    };
    EXPECT_EQ(items(node(project, "util.c")),
              (std::vector<std::string>{"Module Properties", "-", "Edit Module", "Allow Docking",
                                        "Save Module (Ctrl+S)", "Import Module(s)", "Hide"}));
    const std::vector<std::string> projectItems = {"Set Current Project Active (Ctrl+F10)",
                                                   "Build Active Project (F9)",
                                                   "Project Build Options",
                                                   "-",
                                                   "Import Module(s)",
                                                   "Create New Module",
                                                   "Close Project",
                                                   "-",
                                                   "Allow Docking",
                                                   "Hide"};
    EXPECT_EQ(items(tree.projectNode()), projectItems);
    EXPECT_EQ(items(nullptr), projectItems);
    std::unique_ptr<QMenu> menu = bar().ContextMenu(tree.visualItemRect(tree.projectNode()).center());
    // Index 2 is "Project Build Options" in the list above. The submenu is reached through menu,
    // which has to stay alive until the last check.
    QMenu *options = menu->actions().at(2)->menu();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->actions().at(0)->text(), "C Build Options");
    EXPECT_EQ(options->actions().at(1)->data().toInt(), 32835);
}

TEST_F(ProjectManagerTest, DocumentMessagesMarkTheModulesNodes)
{
    startWithWorkspace();
    CExecutableProject *project = open("blinky", Blinky);
    CModule *util = project->FindModule(project->GetAbsolutePath("util.c"));
    QTreeWidgetItem *utilNode = node(project, "util.c");
    ASSERT_NE(utilNode, nullptr);
    // Double-clicking a module opens it; the opened document binds.
    toFrame(WM_PM_OPEN_MODULE, id(project), lp(utilNode));
    ASSERT_NE(util->document(), nullptr);
    platform::Document *document = nullptr;
    for (platform::Document *d : app->documents().documents())
        if (d->path().toStdString() == util->GetPath())
            document = d;
    ASSERT_NE(document, nullptr);
    auto *source = qobject_cast<ZSourceDoc *>(document);
    // The text goes in at the cursor, which is at the start of a document just opened, so the
    // saved file begins with int x; and the old line follows.
    source->buffer().insert(QStringLiteral("int x;\n"));
    settle();
    EXPECT_TRUE(util->IsModified());
    EXPECT_EQ(view(project).StateOf(utilNode), ModifiedState);
    // Saved from the node's state image.
    toFrame(WM_PM_SAVE_MODULE, id(project), lp(utilNode));
    EXPECT_EQ(suite_test::fileBytes(util->GetPath()), std::optional<std::string>("int x;\n; util.c\n"));
    EXPECT_EQ(view(project).StateOf(utilNode), 0);

    // A close the user cancels keeps the project and its tab.
    source->buffer().insert(QStringLiteral("int y;\n"));
    settle();
    // The modified module makes the close ask first. CloseSelectedProject returns true although
    // the user cancels, so its result does not tell whether the project is gone; the tabs are
    // checked for that.
    prompter.answer(platform::Answer::Cancel);
    EXPECT_TRUE(bar().CloseSelectedProject());
    EXPECT_EQ(tabs(), std::vector<std::string>{"blinky"});
    EXPECT_EQ(boxTexts().back(), "Some modules of project blinky.zpr are modified.\r\nSave modified modules ?");
    EXPECT_EQ(bar().GetActiveIndex(), 0);

    // The document closes: the module lets it go.
    source->buffer().setModified(false);
    app->documents().closeDocument(document);
    settle();
    EXPECT_EQ(util->document(), nullptr);
    EXPECT_EQ(view(project).StateOf(utilNode), 0);
}

TEST_F(ProjectManagerTest, TreeMessagesReachTheBarThroughTheFrame)
{
    startWithWorkspace();
    CExecutableProject *one = open("one", {{"main.asm", 0}, {"io.asm", 0}, {"readme.txt", 1}});
    CExecutableProject *two = open("two");
    // Opening a project selects its tab, so the module added below goes into two.
    ASSERT_EQ(bar().GetSelectedIndex(), 1);
    CProjectView &tree = view(one);

    // Enter on the project node folds it and unfolds it.
    EXPECT_TRUE(tree.projectNode()->isExpanded());
    toFrame(WM_PM_PROJECT_ENTER, id(one), 0);
    EXPECT_FALSE(tree.projectNode()->isExpanded());
    toFrame(WM_PM_PROJECT_ENTER, id(one), 0);
    EXPECT_TRUE(tree.projectNode()->isExpanded());

    // A new module goes to the selected project, and opens (the commands
    // post it straight to the bar).
    scratch.write("Work/two/added.asm", "; added\n");
    platform::postMessage(
        bar().handle(), WM_PM_ADD_NEW_MODULE, 0, 0,
        std::make_shared<ModulePayload>(std::make_unique<CModule>("added.asm", "", 0, 0, 0, 1, 0, nullptr)));
    settle();
    ASSERT_EQ(two->modules().size(), 1u);
    EXPECT_EQ(dump(view(two))[1], "1 added.asm 1 0");

    // A module dragged onto the project node comes first.
    bar().SelectTab(0);
    QTreeWidgetItem *io = node(one, "io.asm");
    // Sent and not posted, since the return value says whether the drag begins: 1 for a module, 0
    // for the fixed project node further down.
    EXPECT_EQ(platform::sendMessage(frame().handle(), WM_PM_BEGIN_DRAG, id(io), lp(&tree)), 1);
    EXPECT_TRUE(bar().isDragging());
    // The drop message carries no position, so the target is the one from the last move: here the
    // project node, which means the first place in the list.
    platform::sendMessage(frame().handle(), WM_PM_DRAG_MOVE,
                          PackPoint(tree.visualItemRect(tree.projectNode()).center()), lp(&tree));
    toFrame(WM_PM_DROP, 0, lp(&tree));
    EXPECT_FALSE(bar().isDragging());
    EXPECT_EQ(one->modules().front()->GetFileName(), "io.asm");
    EXPECT_EQ(dump(view(one))[1], "1 io.asm 1 0");
    // A fixed node is not dragged.
    EXPECT_EQ(platform::sendMessage(frame().handle(), WM_PM_BEGIN_DRAG, id(tree.projectNode()), lp(&tree)), 0);

    // Renamed from its label, after the question.
    CModule *main = one->FindModule(one->GetAbsolutePath("main.asm"));
    prompter.answer(platform::Answer::Yes);
    // Only the bare name is sent. The extension .asm is kept, and the file on the disk is renamed
    // with the module.
    toFrame(WM_PM_RENAME_MODULE, 0, lp(main), std::make_shared<platform::TextPayload>("start"));
    EXPECT_EQ(main->GetFileName(), "start.asm");
    EXPECT_NE(node(one, "start.asm"), nullptr);
    EXPECT_TRUE(fs::exists(scratch / "Work/one/start.asm"));

    // Deleted with the selection, after the options dialog.
    QTreeWidgetItem *start = node(one, "start.asm");
    tree.clearSelection();
    start->setSelected(true);
    // Arranged before OnDeleteModules, which does not return while its dialog is up. With radio
    // button 1067 chosen, the file goes from the disk along with the node.
    whenDialog([](QDialog &dialog) {
        dialog.findChild<QRadioButton *>(QStringLiteral("1067"))->setChecked(true);
        press(dialog, "1");
    });
    bar().OnDeleteModules();
    settle();
    EXPECT_EQ(node(one, "start.asm"), nullptr);
    EXPECT_FALSE(fs::exists(scratch / "Work/one/start.asm"));
    EXPECT_EQ(one->modules().size(), 2u);

    // One file dropped on the tree is asked about and opened.
    const std::string dropped = scratch.write("Elsewhere/serial.asm", "; serial\n");
    whenDialog([](QDialog &dialog) { press(dialog, "1"); });
    toFrame(WM_PM_DROP_FILES, 0, 0, std::make_shared<DroppedFilesPayload>(std::vector<std::string>{dropped}));
    settle();
    EXPECT_NE(one->FindModule(scratch / "Work/one/serial.asm"), nullptr);
    EXPECT_TRUE(fs::exists(scratch / "Work/one/serial.asm"));
    EXPECT_NE(one->FindModule(scratch / "Work/one/serial.asm")->document(), nullptr);

    // Double-clicking the project node, on its state image or elsewhere,
    // switches the debug information, saved, and rebuilds the tree with
    // the state image.
    for (const unsigned message : {WM_PM_TOGGLE_DEBUG_INFO_ICON, WM_PM_TOGGLE_DEBUG_INFO}) {
        const bool was = one->IsDebugInfoEnabled();
        // Kept only to compare addresses; once the tree is rebuilt the old node must not be read.
        const QTreeWidgetItem *before = tree.projectNode();
        toFrame(message, id(one), lp(tree.projectNode()));
        EXPECT_NE(tree.projectNode(), before);
        EXPECT_TRUE(tree.projectNode()->font(0).bold());
        EXPECT_NE(one->IsDebugInfoEnabled(), was);
        EXPECT_EQ(tree.StateOf(tree.projectNode()), was ? NoState : DebugInfoState);
        const platform::FileRead file = platform::readWholeFile(one->path(), platform::kMaxTextFileBytes);
        ASSERT_TRUE(file.ok());
        const ProjectFileContent content = readProjectFile(
            std::span(reinterpret_cast<const std::uint8_t *>(file.bytes.data()), file.bytes.size()), true, nullptr);
        // Reads the switch from the stored strings alone: a second project on a plain host takes
        // them over, so the state of the open project cannot answer for the disk.
        ProjectHost plain;
        CExecutableProject stored(plain);
        stored.asmOptions() = content.asmOptions;
        stored.cOptions() = content.cOptions;
        EXPECT_EQ(stored.IsDebugInfoEnabled(), !was);
    }

    // Messages naming what is not there do nothing.
    toFrame(WM_PM_UPDATE_TREE, 12345, 0);
    // The numbers in these messages are not addresses of a project, node or module, so a handler
    // has to look the value up among what it knows before using it as a pointer.
    toFrame(WM_PM_OPEN_MODULE, id(one), 999);
    toFrame(WM_PM_RENAME_MODULE, 0, 777, std::make_shared<platform::TextPayload>("x"));
    // The one box is the rename question. The delete and drop dialogs were answered through
    // whenDialog and do not count here.
    EXPECT_EQ(boxTexts().size(), 1u);
}

// Delete Module(s) on two selected modules: while the first one's dialog
// is up the project is closed; nothing is deleted after the dialog, and
// nothing of the closed project is touched.
TEST_F(ProjectManagerTest, DeleteModulesStopsWhenTheProjectClosesDuringItsDialog)
{
    startWithWorkspace();
    CExecutableProject *one = open("one", {{"a.asm", 0}, {"b.asm", 0}});
    ASSERT_NE(one, nullptr);
    for (const char *name : {"a.asm", "b.asm"})
        node(one, name)->setSelected(true);
    int dialogs = 0;
    whenDialog([&](QDialog &dialog) {
        ++dialogs;
        // The project is closed from inside the dialog, which is then accepted with the same
        // choice that removes the file in the test before. When OnDeleteModules goes on, the
        // project and its modules are gone, so it has to find that out before it uses them.
        bar().CloseSelectedProject();
        dialog.findChild<QRadioButton *>(QStringLiteral("1067"))->setChecked(true);
        press(dialog, "1");
    });
    bar().OnDeleteModules();
    settle();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(bar().GetTabCount(), 0);
    for (const char *name : {"a.asm", "b.asm"})
        EXPECT_TRUE(fs::exists(scratch / ("Work/one/" + std::string(name)))) << name;
}

TEST_F(ProjectManagerTest, ThreeProjectsComeBackAfterARestart)
{
    startWithWorkspace();
    CExecutableProject *first = open("first");
    CExecutableProject *second = open("second", {{"main.asm", 0}});
    open("third");
    projects->SetActiveProject(second);
    // The active project and the shown tab differ, 1 and 2, so each has to be stored and restored
    // on its own.
    bar().SelectTab(2);
    EXPECT_EQ(bar().GetActiveIndex(), 1);
    (void)first;
    // Unchanged, the project files are not written by closing and opening
    // them again: each keeps the time it is given here.
    std::map<std::string, fs::file_time_type> times;
    for (const char *name : {"first", "second", "third"}) {
        const std::string path = scratch / ("Work/" + std::string(name) + "/" + name + ".zpr");
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1000));
        times[path] = fs::last_write_time(path);
    }

    restart();
    settle();
    // The restart both closes and opens the projects, so a write by either would show as a newer
    // time.
    for (const auto &[path, time] : times)
        EXPECT_EQ(fs::last_write_time(path), time) << path;
    EXPECT_EQ(tabs(), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(bar().GetActiveIndex(), 1);
    EXPECT_EQ(bar().GetSelectedIndex(), 2);
    ASSERT_NE(projects->ActiveProject(), nullptr);
    EXPECT_EQ(projects->ActiveProject()->path(), scratch / "Work/second/second.zpr");
    EXPECT_EQ(app->hooks().project.activeProjectPath(), scratch / "Work/second/second.zpr");
    EXPECT_EQ(dump(view(projects->ActiveProject()))[1], "1 main.asm 1 0");
}

TEST_F(ProjectManagerTest, KeysClicksAndLabelEditsOfTheTree)
{
    startWithWorkspace();
    CExecutableProject *project = open("blinky", Blinky);
    CProjectView &tree = view(project);
    tree.setFocus();

    // Enter on the project node folds it.
    tree.setCurrentItem(tree.projectNode());
    // Here the input goes through the widget itself, whereas
    // TreeMessagesReachTheBarThroughTheFrame sends the messages directly.
    QTest::keyClick(tree.viewport(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(tree.projectNode()->isExpanded());
    // Unfolded again, because a node inside a folded one has no visible rectangle for the
    // double-click below.
    tree.projectNode()->setExpanded(true);

    // A double-click on a module's label opens it.
    QTreeWidgetItem *util = node(project, "util.c");
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(util).center());
    settle();
    CModule *module = project->FindModule(project->GetAbsolutePath("util.c"));
    EXPECT_NE(module->document(), nullptr);

    // An edited label renames the module; the label follows.
    tree.setCurrentItem(util);
    tree.editItem(util);
    auto *editor = tree.viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("ports"));
    // The Return key below leads to the rename question, so the answer is queued first.
    prompter.answer(platform::Answer::Yes);
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_EQ(module->GetFileName(), "ports.c");
    // Only ports was typed; the extension is kept and written back to the same node's label.
    EXPECT_EQ(util->text(0).toStdString(), "ports.c");
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_EQ(boxTexts()[0].substr(0, 24), "Would you like to rename");
    // The document open on the new name is the module's.
    EXPECT_EQ(module->document(), nullptr);
}

TEST_F(ProjectManagerTest, CutTakesOnlyRealModulesAndPasteBringsThemIn)
{
    startWithWorkspace();
    CExecutableProject *from = open("from", Blinky);
    CExecutableProject *to = open("to");
    bar().SelectTab(0);
    CProjectView &tree = view(from);
    tree.clearSelection();
    // A mixed selection: two modules, a group node and a generated output. The last two do not
    // belong to the project's own list of modules, so the cut passes over them and leaves their
    // nodes in place.
    for (const char *label : {"util.c", "Exclude From Build", "notes.txt", ".hex"})
        node(from, label)->setSelected(true);
    bar().OnCutModules();

    ASSERT_NE(bar().clipboard(), nullptr);
    std::vector<std::string> cut;
    for (const auto &m : bar().clipboard()->modules())
        cut.push_back(m->GetFileName());
    EXPECT_EQ(cut, (std::vector<std::string>{"util.c", "notes.txt"}));
    EXPECT_EQ(from->modules().size(), 2u);
    // node searches the whole tree, so the one under "Generated Files" has to be gone as well.
    EXPECT_EQ(node(from, "util.c"), nullptr);
    EXPECT_NE(node(from, "Exclude From Build"), nullptr);
    EXPECT_NE(node(from, ".hex"), nullptr);

    // Pasted as copies into the selected project.
    bar().SelectTab(1);
    // A single answer serves both modules, as whenDialog handles one dialog only.
    whenDialog([](QDialog &dialog) { press(dialog, "1"); });
    bar().OnPasteModules();
    settle();
    std::vector<std::string> pasted;
    for (const auto &m : to->modules())
        pasted.push_back(m->GetFileName());
    EXPECT_EQ(pasted, (std::vector<std::string>{"util.c", "notes.txt"}));
    // The text came along, so the paste brings the file into the folder of to and not only an
    // entry into its list.
    EXPECT_EQ(suite_test::fileBytes(scratch / "Work/to/util.c"), std::optional<std::string>("; util.c\n"));
    EXPECT_NE(bar().clipboard(), nullptr);
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(ProjectManagerTest, CreateModuleGoesIntoTheActiveProjectWhateverTabIsShown)
{
    startWithWorkspace();
    CExecutableProject *active = open("hello", {{"main.asm", 0}});
    CExecutableProject *shown = open("serial");
    projects->SetActiveProject(active);
    // A project made after the first one shows its tab but is not active.
    bar().SelectTab(bar().IndexOf(shown));
    settle();
    whenDialog([](QDialog &dialog) {
        // The name field is found by its number and must be filled before the button accepts the
        // dialog.
        dialog.findChild<QLineEdit *>(QStringLiteral("1008"))->setText(QStringLiteral("send.asm"));
        press(dialog, "1");
    });
    bar().OnCreateModule();
    settle();

    // The file, the module and its opened editor all belong to the active
    // project, and the other project is untouched.
    const std::string file = scratch / "Work/hello/send.asm";
    // A new source of this system has LF line ends, header and all.
    const std::optional<std::string> bytes = suite_test::fileBytes(file);
    ASSERT_TRUE(bytes.has_value());
    // The 58 characters are the whole first line with its newline, so a CR in front of it would
    // already fail here.
    EXPECT_EQ(bytes->substr(0, 58), "; ------------- PLOVER51 generated header -------------- \n");
    EXPECT_EQ(bytes->find('\r'), std::string::npos);
    EXPECT_NE(active->FindModule(file), nullptr);
    EXPECT_NE(node(active, "send.asm"), nullptr);
    EXPECT_TRUE(shown->modules().empty());
    EXPECT_EQ(node(shown, "send.asm"), nullptr);
    EXPECT_FALSE(fs::exists(scratch / "Work/serial/send.asm"));
    bool opened = false;
    for (platform::Document *d : app->documents().documents())
        opened = opened || d->path().toStdString() == file;
    EXPECT_TRUE(opened);
    // Creating the module also brings the active project's tab to the front, although serial was
    // shown before.
    EXPECT_EQ(bar().GetSelectedProject(), active);
    EXPECT_TRUE(boxTexts().empty());
}
