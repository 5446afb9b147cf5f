/*
 * Checks what dropping, deleting, renaming and adding a module do to the project, the files on
 * disk and the messages meant for the tree. ModuleProject builds a saved project in a scratch
 * folder, and the tests then call the module actions on it. Replies must be queued in the prompter
 * or the host before the call, because the action asks while it runs. Afterwards the tests compare
 * module order, records, files and message boxes, and saved() compares the project file with
 * memory. The tables build a fresh project for each row, so rows cannot influence one another.
 */
#include "project_fixture.h"

#include "plover51/project/module_actions.h"
#include "plover51/shell/file_kind.h"
#include "plover51/shell/private_messages.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace plover51;
using namespace plover51_test;
namespace fs = std::filesystem;

namespace {

// One module to put into the test project. The language is given apart from the name, so a row can
// make the two disagree, as z.c does in Mixed.
struct Entry {
    const char *name;
    std::uint32_t exclude;
    std::uint32_t language;
};

// A saved project in Work/p with the modules and a file for each.
struct ModuleProject : ProjectFixture {
    // With executable false the project is a CArchiveProject, for which the drop tests expect
    // other rules.
    explicit ModuleProject(std::initializer_list<Entry> entries, bool executable = true)
    {
        if (executable)
            project = std::make_unique<CExecutableProject>(host);
        else
            project = std::make_unique<CArchiveProject>(host);
        fs::create_directories(scratch / "Work/p");
        // The path has to be set before the save at the end, which takes its target from
        // project->path().
        project->SetPathName(scratch / "Work/p/p.zpr", false);
        for (const Entry &s : entries) {
            // The 7 goes into the record's origin. Being nonzero, it lets the drop test tell an
            // origin that was kept (7) from one that was reset (0).
            project->AddModule(std::make_unique<CModule>(s.name, "", 7, s.exclude, 0, s.language, 0, nullptr));
            // A name that starts with "../" lies outside Work/p, so no file is made for it here.
            // The delete test writes that file itself.
            if (std::string(s.name).rfind("../", 0) != 0)
                scratch.write(std::string("Work/p/") + s.name, "; module\n");
        }
        // This first save gives saved() its starting point: an action that changes the project and
        // does not store it again leaves the two different.
        EXPECT_TRUE(project->DoSave(project->path()));
    }
    // The name must match exactly, letter case included. The pointer stays owned by the project,
    // and nullptr is how the delete test sees that a module has left.
    CModule *module(const std::string &name) const
    {
        for (const auto &m : project->modules())
            if (m->GetFileName() == name)
                return m.get();
        return nullptr;
    }
    std::vector<std::string> order() const
    {
        std::vector<std::string> names;
        for (const auto &m : project->modules())
            names.push_back(m->GetFileName());
        return names;
    }
    // The project file holds what the project holds.
    bool saved() const
    {
        // The project is serialized afresh and compared byte for byte with the file, so a changed
        // order, name or exclude value that was not written shows up.
        const std::vector<std::uint8_t> bytes = project->Store();
        return suite_test::fileBytes(project->path()) == std::string(bytes.begin(), bytes.end());
    }
    std::string path(const std::string &name) const { return scratch / ("Work/p/" + name); }

    // Being a member of the derived struct, the project is destroyed before the host in the base,
    // to which it was bound when it was built.
    std::unique_ptr<CProject> project;
};

// The built modules stand before the excluded ones. z.c carries the assembly language against its
// extension, so a drop that works the language out again can be seen.
constexpr std::initializer_list<Entry> Mixed = {{"a.asm", 0, AssemblyFileKind},
                                                {"b.c", 0, CFileKind},
                                                {"x.txt", 1, TextFileKind},
                                                {"y.asm", 1, AssemblyFileKind},
                                                {"z.c", 1, AssemblyFileKind}};

}  // namespace

// In these rows the project node puts a module first and includes it, the exclude folder puts it
// before the first module already excluded, and a module node puts it right behind that module
// with the same exclude value. For example a.asm dropped onto y.asm ends between y.asm and z.c,
// and its exclude goes from 0 to 1.
TEST(ModuleDrop, TargetsOfAnExecutableProject)
{
    using T = DropTarget;
    const struct {
        const char *dragged;
        T::Kind target;
        const char *onto;  // the module of a module node
        std::vector<std::string> order;
        std::uint32_t exclude;
        std::uint32_t language;
        // The expected return value, which also decides whether a tree update is due. b.c onto the
        // exclude folder counts as changed although the order stays the same, because its exclude
        // goes from 0 to 1.
        bool changed;
    } cases[] = {
        {"b.c", T::ProjectNode, nullptr, {"b.c", "a.asm", "x.txt", "y.asm", "z.c"}, 0, CFileKind, true},
        {"y.asm", T::ProjectNode, nullptr, {"y.asm", "a.asm", "b.c", "x.txt", "z.c"}, 0, AssemblyFileKind, true},
        // Its extension names its language again.
        {"z.c", T::ProjectNode, nullptr, {"z.c", "a.asm", "b.c", "x.txt", "y.asm"}, 0, CFileKind, true},
        {"a.asm", T::ExcludeFolder, nullptr, {"b.c", "a.asm", "x.txt", "y.asm", "z.c"}, 1, AssemblyFileKind, true},
        {"b.c", T::ExcludeFolder, nullptr, {"a.asm", "b.c", "x.txt", "y.asm", "z.c"}, 1, CFileKind, true},
        {"a.asm", T::ModuleNode, "y.asm", {"b.c", "x.txt", "y.asm", "a.asm", "z.c"}, 1, AssemblyFileKind, true},
        {"y.asm", T::ModuleNode, "a.asm", {"a.asm", "y.asm", "b.c", "x.txt", "z.c"}, 0, AssemblyFileKind, true},
        {"a.asm", T::ModuleNode, "a.asm", {"a.asm", "b.c", "x.txt", "y.asm", "z.c"}, 0, AssemblyFileKind, false},
        // A text module is not built, wherever it is dropped.
        {"x.txt", T::ProjectNode, nullptr, {"a.asm", "b.c", "x.txt", "y.asm", "z.c"}, 1, TextFileKind, false},
        {"x.txt", T::ModuleNode, "b.c", {"a.asm", "b.c", "x.txt", "y.asm", "z.c"}, 1, TextFileKind, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.dragged) + " onto " + (c.onto ? c.onto : std::to_string(c.target)));
        ModuleProject f(Mixed);
        // The pointer is read again after the drop, so a drop has to move this very object and not
        // replace it with a copy.
        CModule *dragged = f.module(c.dragged);
        EXPECT_EQ(DropModule(*f.project, *dragged, {c.target, c.onto ? f.module(c.onto) : nullptr}), c.changed);
        EXPECT_EQ(f.order(), c.order);
        EXPECT_EQ(dragged->record().exclude, c.exclude);
        EXPECT_EQ(dragged->record().language, c.language);
        // Only a drop that leaves the module excluded clears the origin to 0. y.asm dropped on the
        // project node becomes included and keeps its 7, and so does the refused x.txt.
        EXPECT_EQ(dragged->record().origin, c.exclude != 0 && c.changed ? 0u : 7u);
        EXPECT_TRUE(f.saved());
        EXPECT_EQ(f.router.posted(WM_PM_UPDATE_TREE).size(), c.changed ? 1u : 0u);
        const bool refused = std::string(c.dragged) == "x.txt";
        // An assertion, not an expectation, so that the index below is not reached when the list
        // is empty.
        ASSERT_EQ(f.prompter.messageTexts().size(), refused ? 1u : 0u);
        if (refused) {
            EXPECT_EQ(f.prompter.messageTexts()[0], NotBuildableText);
        }
    }
}

// In an archive project a drop changes the order alone. a.asm onto c.c lands behind it, c.c onto
// the project node comes first, and the exclude folder takes nothing and shows no message.
TEST(ModuleDrop, OtherProjectsOnlyMoveTheModule)
{
    ModuleProject f({{"a.asm", 0, AssemblyFileKind}, {"b.txt", 0, TextFileKind}, {"c.c", 0, CFileKind}}, false);
    EXPECT_TRUE(DropModule(*f.project, *f.module("a.asm"), {DropTarget::ModuleNode, f.module("c.c")}));
    EXPECT_EQ(f.order(), (std::vector<std::string>{"b.txt", "c.c", "a.asm"}));
    EXPECT_TRUE(DropModule(*f.project, *f.module("c.c"), {DropTarget::ProjectNode, nullptr}));
    EXPECT_EQ(f.order(), (std::vector<std::string>{"c.c", "b.txt", "a.asm"}));
    EXPECT_FALSE(DropModule(*f.project, *f.module("b.txt"), {DropTarget::ExcludeFolder, nullptr}));
    EXPECT_TRUE(f.saved());
    EXPECT_TRUE(f.prompter.messageTexts().empty());
}

// A file directly in the project folder is deleted without a further question, while one in a
// subfolder, outside the folder or behind a link is asked about first. Answering No keeps the
// module in the project as well as the file.
TEST(ModuleDelete, Matrix)
{
    using A = platform::Answer;
    const struct {
        const char *what;
        // The reply of the delete dialog has three states: no value cancels, false removes the
        // module and keeps its file, true removes both.
        std::optional<bool> deleteFile;  // none: Cancel
        std::vector<A> answers;
        bool removed;
        bool fileGone;
        std::size_t questions;
    } cases[] = {
        {"main.asm", std::nullopt, {}, false, false, 0},
        {"main.asm", false, {}, true, false, 0},
        {"main.asm", true, {}, true, true, 0},
        {"src/in.asm", true, {A::No}, false, false, 1},
        {"../other/ext.asm", true, {A::No}, false, false, 1},
        {"../other/ext.asm", true, {A::Yes}, true, true, 1},
        {"../other/ext.asm", false, {}, true, false, 0},
        // A link in the project folder to a file elsewhere: asked about,
        // and the link is what goes.
        {"linked.asm", true, {A::No}, false, false, 1},
        {"linked.asm", true, {A::Yes}, true, true, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.answers.size()));
        ModuleProject f({{"keep.asm", 0, AssemblyFileKind}, {c.what, 0, AssemblyFileKind}});
        // This is the file that Work/p/../other/ext.asm leads to, and also the target of the link
        // made below.
        const std::string outside = f.scratch.write("Work/other/ext.asm", "; shared\n");
        if (std::string(c.what) == "linked.asm") {
            // The fixture has already written an ordinary linked.asm, which must go before a link
            // can take its name.
            fs::remove(f.path("linked.asm"));
            fs::create_symlink(outside, f.path("linked.asm"));
        }
        f.host.deleteAnswers.push_back(c.deleteFile);
        for (A a : c.answers)
            f.prompter.answer(a);
        CModule *module = f.module(c.what);
        // The path is copied before the call, for the checks on the file and on the dialog text.
        // After a successful delete the module belongs to the returned pointer and no longer to
        // the project.
        const std::string file = module->GetPath();
        const std::unique_ptr<CModule> removed = DeleteModule(*f.project, *module);
        EXPECT_EQ(removed != nullptr, c.removed);
        EXPECT_EQ(f.module(c.what) == nullptr, c.removed);
        // symlink_status looks at the link itself. Following it would report a link as gone when
        // only its target had been deleted.
        EXPECT_EQ(!fs::exists(fs::symlink_status(file)), c.fileGone);
        // The outside file must survive only in the link rows, since in the ext.asm rows it is
        // itself the module's file.
        EXPECT_TRUE(fs::exists(outside) || std::string(c.what) != "linked.asm");
        EXPECT_EQ(f.prompter.messageTexts().size(), c.questions);
        EXPECT_TRUE(f.saved());
        // The dialog comes up exactly once in each row, even when it is cancelled.
        ASSERT_EQ(f.host.dialogTexts.size(), 1u);
        EXPECT_EQ(f.host.dialogTexts[0], "Delete module\r\n" + file);
    }
}

// While the dialog is up, the module may leave the project or the project
// close: then nothing is deleted, neither the file nor anything else.
TEST(ModuleDelete, AModuleOrProjectGoneDuringTheDialogIsLeftAlone)
{
    for (const bool projectCloses : {false, true}) {
        SCOPED_TRACE(projectCloses ? "the project closes" : "the module leaves");
        ModuleProject f({{"keep.asm", 0, AssemblyFileKind}, {"main.asm", 0, AssemblyFileKind}});
        const std::string hex = f.scratch.write("Work/p/p.hex", ":00000001FF\r\n");
        bool open = true;
        std::unique_ptr<CModule> taken;
        // Runs while the delete dialog is up and takes away either the module or the project. The
        // removed module is held in taken, so it stays alive until the end of the round.
        f.host.duringDeleteDialog = [&] {
            if (projectCloses)
                open = false;
            else
                taken = f.project->RemoveModule(f.module("main.asm"));
        };
        f.host.deleteAnswers.push_back(true);
        // This overload takes the module's name and a callback that tells whether the project is
        // still open, so it can look both up again after the dialog instead of using a stale
        // pointer.
        EXPECT_EQ(DeleteModule(*f.project, "main.asm", [&] { return open; }), nullptr);
        EXPECT_TRUE(fs::exists(f.path("main.asm")));
        EXPECT_TRUE(fs::exists(hex));
        EXPECT_EQ(f.order(), projectCloses ? (std::vector<std::string>{"keep.asm", "main.asm"})
                                           : std::vector<std::string>{"keep.asm"});
    }
}

TEST(ModuleDelete, ABuiltModuleTakesTheHexFileWithIt)
{
    for (const std::uint32_t exclude : {0u, 1u}) {
        ModuleProject f({{"main.asm", exclude, AssemblyFileKind}});
        // The hex file has the base name of the project file, p.zpr, and lies beside it.
        const std::string hex = f.scratch.write("Work/p/p.hex", ":00000001FF\r\n");
        f.host.deleteAnswers.push_back(false);
        EXPECT_NE(DeleteModule(*f.project, *f.module("main.asm")), nullptr);
        // With exclude 0 the hex file goes, with exclude 1 it stays. The dialog's answer is false
        // in both rounds, so the source file remains either way.
        EXPECT_EQ(fs::exists(hex), exclude != 0);
        EXPECT_TRUE(fs::exists(f.path("main.asm")));
    }
}

// A name without extension gets that of the language, so io becomes io.c. The extension is checked
// before the duplicate name, which is why MAIN.asm is refused for its extension, and duplicates
// are compared without regard to case, which is why Main.c clashes with main.c.
TEST(ModuleRename, Matrix)
{
    using A = platform::Answer;
    const struct {
        const char *module;
        std::uint32_t exclude;
        std::uint32_t language;
        const char *text;
        std::vector<A> answers;
        const char *existing;  // a file already there
        const char *name;      // the module's name afterwards
        // The start or a part of each message box, in the order they appear.
        std::vector<std::string> boxes;
    } cases[] = {
        {"util.c", 0, CFileKind, "util.c", {}, nullptr, "util.c", {}},
        {"util.c", 0, CFileKind, "", {}, nullptr, "util.c", {"A module name is required."}},
        {"util.c", 0, CFileKind, "io", {A::Yes}, nullptr, "io.c", {"Would you like to rename"}},
        {"util.c", 0, CFileKind, "io.h", {A::Yes}, nullptr, "io.h", {"Would you like to rename"}},
        {"util.c", 0, CFileKind, "io.asm", {}, nullptr, "util.c", {"Incompatible extension !"}},
        {"util.c", 1, CFileKind, "notes.txt", {A::Yes}, nullptr, "notes.txt", {"Would you like to rename"}},
        {"util.c", 0, CFileKind, "io.c", {A::No}, nullptr, "util.c", {"Would you like to rename"}},
        // The name of another module of the project.
        {"util.c", 0, CFileKind, "MAIN.asm", {}, nullptr, "util.c", {"Incompatible extension !"}},
        {"util.c", 0, CFileKind, "Main.c", {}, nullptr, "util.c", {"The module"}},
        // Letter case names another file here.
        {"util.c", 0, CFileKind, "Util.c", {A::Yes}, nullptr, "Util.c", {"Would you like to rename"}},
        {"util.c",
         0,
         CFileKind,
         "io.c",
         {A::Yes, A::Yes},
         "io.c",
         "io.c",
         {"Would you like to rename", "Cannot rename -- file already exists!"}},
        {"util.c",
         0,
         CFileKind,
         "io.c",
         {A::Yes, A::No},
         "io.c",
         "util.c",
         {"Would you like to rename", "Cannot rename -- file already exists!", "File exists"}},
        // No folder of that name: nothing to delete is offered.
        {"util.c",
         0,
         CFileKind,
         "none/io.c",
         {A::Yes},
         nullptr,
         "util.c",
         {"Would you like to rename", "No such file or directory"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.answers.size()));
        ModuleProject f({{"main.c", 0, CFileKind}, {c.module, c.exclude, c.language}});
        if (c.existing != nullptr)
            f.scratch.write(std::string("Work/p/") + c.existing, "old\n");
        for (A a : c.answers)
            f.prompter.answer(a);
        CModule *module = f.module(c.module);
        // The expected result follows from the table: a row that ends with another name than it
        // began with is a rename.
        const bool renamed = std::string(c.name) != c.module;
        EXPECT_EQ(RenameModule(*f.project, *module, c.text), renamed);
        EXPECT_EQ(module->GetFileName(), c.name);
        // The content has to travel with the name. Where an old io.c is replaced, the file must
        // hold the module's text and not "old".
        EXPECT_EQ(suite_test::fileBytes(f.path(c.name)), std::optional<std::string>("; module\n"));
        // For Util.c this holds only on a file system that tells letter case apart, where util.c
        // and Util.c are two files.
        EXPECT_EQ(fs::exists(f.path(c.module)), !renamed);
        EXPECT_TRUE(f.saved());
        const std::vector<std::string> texts = f.prompter.messageTexts();
        ASSERT_EQ(texts.size(), c.boxes.size());
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_NE(texts[i].find(c.boxes[i]), std::string::npos) << texts[i];
    }
}

TEST(ModuleAdd, SavesOpensAndTellsTheTree)
{
    ModuleProject f({{"main.asm", 0, AssemblyFileKind}});
    for (const AddedBy by : {AddedBy::NewModule, AddedBy::Import}) {
        const char *name = by == AddedBy::Import ? "imported.c" : "new.asm";
        // The project takes ownership and the returned pointer only refers to the module, which is
        // added at the end of the list.
        CModule *added = AddModuleToProject(
            f.project.get(), std::make_unique<CModule>(name, "", 0, 0, 0, GetFileKind(name), 0, nullptr), by, true);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->project(), f.project.get());
        EXPECT_EQ(f.host.opened.back(), f.path(name));
    }
    EXPECT_EQ(f.order(), (std::vector<std::string>{"main.asm", "new.asm", "imported.c"}));
    EXPECT_TRUE(f.saved());
    const std::vector<platform::Message> updates = f.router.posted(WM_PM_UPDATE_TREE);
    ASSERT_EQ(updates.size(), 2u);
    // The tree message carries the project in wParam and the added module in lParam. Index 1
    // belongs to the second round, so the module is the last in the list, imported.c.
    EXPECT_EQ(updates[1].wParam, reinterpret_cast<std::uintptr_t>(f.project.get()));
    EXPECT_EQ(updates[1].lParam, reinterpret_cast<std::intptr_t>(f.project->modules().back().get()));
    EXPECT_EQ(f.router.posted(WM_TOOLCHAIN_CHANGED).size(), 2u);

    // Without a project the call returns nullptr and reports the failure in a message box. The
    // texts of both calls are compared together below.
    EXPECT_EQ(AddModuleToProject(nullptr, std::make_unique<CModule>("x.asm", "", 0, 0, 0, 1, 0, nullptr),
                                 AddedBy::NewModule, true),
              nullptr);
    EXPECT_EQ(AddModuleToProject(nullptr, std::make_unique<CModule>("x.asm", "", 0, 0, 0, 1, 0, nullptr),
                                 AddedBy::Import, false),
              nullptr);
    EXPECT_EQ(f.prompter.messageTexts(),
              (std::vector<std::string>{"Critical error: there is no project to add this module !",
                                        "No project to add this module !"}));
}
