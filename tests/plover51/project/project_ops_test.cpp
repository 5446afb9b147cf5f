/*
 * Runs a project's path, module, import, copy and close operations against real files in a scratch
 * folder and checks what they leave behind. Each test builds a fixture first and then a project on
 * the fixture's host, so the host outlives the project that refers to it. Answers to dialogs are
 * queued on the host or the prompter before the call that asks for them. Afterwards the tests
 * compare the return value, the files on disk, the recorded dialog and message texts, and the
 * messages posted to the router. Saved projects are parsed again with readProjectFile, so those
 * checks cover what reached the disk.
 */
#include "project_fixture.h"

#include "plover51/shell/file_kind.h"
#include "plover51/shell/private_messages.h"

#include "interfaces/optboxutil/property_string.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace plover51;
using namespace plover51_test;
namespace fs = std::filesystem;

namespace {

std::string contents(const std::string &path) { return suite_test::fileBytes(path).value_or("<none>"); }

// Adds the modules in list order, taking the file kind from the name. The number in each pair
// becomes the module's exclude value, where 0 means included; the project takes ownership of each
// module.
void addModules(CProject &project, std::initializer_list<std::pair<const char *, std::uint32_t>> modules)
{
    for (const auto &[name, exclude] : modules)
        project.AddModule(std::make_unique<CModule>(name, "", 0, exclude, 0, GetFileKind(name), 0, &project));
}

std::vector<std::string> names(const CProject &project)
{
    std::vector<std::string> all;
    for (const auto &m : project.modules())
        all.push_back(m->GetFileName());
    return all;
}

}  // namespace

TEST(ProjectPaths, RelativeAndAbsolute)
{
    ProjectFixture f;
    fs::create_directories(f.scratch / "Work/Proj");
    CExecutableProject project(f.host);
    project.SetPathName(f.scratch / "Work/Proj/p.zpr");
    const std::string root = f.scratch.path().string();
    // With the project in Work/Proj, a file below that folder loses the prefix, and one in
    // Work/Lib climbs a level to "../Lib/x.c". The last row is relative already and must come back
    // unchanged, so it has no absolute form to check on the way back.
    const struct {
        std::string path, relative;
    } cases[] = {
        {root + "/Work/Proj/main.c", "main.c"},
        {root + "/Work/Proj/src/x.c", "src/x.c"},
        {root + "/Work/Lib/x.c", "../Lib/x.c"},
        {"src/x.c", "src/x.c"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(project.GetRelativePath(c.path), c.relative);
        if (c.path.front() == '/') {
            EXPECT_EQ(project.GetAbsolutePath(c.relative), c.path);
        }
    }
}

TEST(ProjectModules, LanguageFlagsAndCompilerOutput)
{
    ProjectFixture f;
    CExecutableProject project(f.host);
    project.SetPathName("/w/p.zpr", false);
    EXPECT_EQ(project.GetLanguageFlags(), 0);
    addModules(project, {{"a.asm", 0}, {"lib.obj", 0}, {"b.c", 1}, {"c.C", 0}});
    // No modules give 0; assembly, object and C modules together set three separate bits, 7 in
    // total.
    EXPECT_EQ(project.GetLanguageFlags(), 2 | 4 | 1);
    // A .src file counts as C output only if an included C module has the same base name, ignoring
    // case. So c.src matches c.C, while b.src fails because b.c is excluded, a.src because its
    // module is assembly, and c.asm because of its extension.
    const struct {
        const char *path;
        bool output;
    } cases[] = {{"/w/c.src", true}, {"/w/C.SRC", true}, {"/w/b.src", false}, {"/w/a.src", false}, {"/w/c.asm", false}};
    for (const auto &c : cases)
        EXPECT_EQ(project.IsCModuleOutput(c.path), c.output) << c.path;
}

TEST(ProjectModules, ANewModulesLanguageWithAndWithoutACCompiler)
{
    // An empty project, or one with an included C module, suggests C if there is a compiler and
    // assembly if there is none. Projects with only assembly or only object files keep their own
    // kind either way.
    const struct {
        std::initializer_list<std::pair<const char *, std::uint32_t>> modules;
        int withCompiler, without;
    } cases[] = {
        {{}, CFileKind, AssemblyFileKind},
        {{{"a.asm", 0}, {"b.inc", 0}}, AssemblyFileKind, AssemblyFileKind},
        {{{"a.asm", 0}, {"b.c", 0}}, CFileKind, AssemblyFileKind},
        {{{"a.asm", 0}, {"b.c", 1}}, AssemblyFileKind, AssemblyFileKind},  // the excluded one does not count
        {{{"x.obj", 0}, {"y.lib", 0}}, ObjectFileKind, ObjectFileKind},
    };
    for (const auto &c : cases) {
        ProjectFixture f;
        CExecutableProject project(f.host);
        addModules(project, c.modules);
        EXPECT_EQ(project.NewModuleLanguage(true), c.withCompiler);
        EXPECT_EQ(project.NewModuleLanguage(false), c.without);
    }
}

TEST(ProjectModules, ExecutableProjectsKeepIncludedModulesBeforeExcludedOnes)
{
    ProjectFixture f;
    CExecutableProject project(f.host);
    project.SetPathName("/w/p.zpr", false);
    // Included and excluded modules arrive alternately. Each included one is placed ahead of the
    // excluded ones, and the order of arrival survives within both groups.
    addModules(project, {{"x.txt", 1}, {"a.c", 0}, {"y.txt", 1}, {"b.c", 0}});
    EXPECT_EQ(names(project), (std::vector<std::string>{"a.c", "b.c", "x.txt", "y.txt"}));

    // MoveModule puts the module behind the one given, or at the front for null, and returns its
    // new index. Moving b.c to the front gives b, a, x, y; moving index 0 behind y.txt then gives
    // a, x, y, b. An explicit move may therefore leave an included module after excluded ones.
    CModule *b = project.modules()[1].get();
    EXPECT_EQ(project.MoveModule(b, nullptr), 0u);
    EXPECT_EQ(project.MoveModule(project.modules()[0].get(), project.modules()[3].get()), 3u);
    EXPECT_EQ(names(project), (std::vector<std::string>{"a.c", "x.txt", "y.txt", "b.c"}));

    // The lookup ignores case but compares the whole path, so the same file name in another folder
    // is not found.
    EXPECT_EQ(project.FindModule("/w/A.C"), project.modules()[0].get());
    EXPECT_EQ(project.FindModule("/other/a.c"), nullptr);
}

TEST(ProjectModules, PrepareModuleFileMatrix)
{
    using Add = AddModuleChoice;
    using Over = OverwriteChoice;
    const struct {
        const char *name;
        bool askEach;
        int copiedIn;
        bool targetExists;
        // Rows that ask nothing still queue Cancel, so an unexpected question would show up as an
        // empty result.
        Add add;
        // An empty choice acts as cancelling the overwrite question, as the row "duplicate over a
        // file, cancelled" shows.
        Over overwrite;
        const char *result;  // in the scratch folder; empty for none
        int copiedOut;
        const char *projectFile;  // what proj/m.c then holds
        const char *renamedFile;  // what proj/n.c then holds
    } cases[] = {
        {"in place without a question", false, 0, false, Add::Cancel, {}, "out/m.c", 0, "<none>", "<none>"},
        {"copy without a question overwrites", false, 1, true, Add::Cancel, {}, "proj/m.c", 1, "new", "<none>"},
        {"use in place", true, 0, false, Add::UseInPlace, {}, "out/m.c", 0, "<none>", "<none>"},
        {"cancel", true, 0, false, Add::Cancel, {}, "", 0, "<none>", "<none>"},
        {"duplicate", true, 0, false, Add::Duplicate, {}, "proj/m.c", 1, "new", "<none>"},
        {"duplicate over a file, cancelled", true, 0, true, Add::Duplicate, {}, "", 0, "old", "<none>"},
        {"overwrite", true, 0, true, Add::Duplicate, {Over::Overwrite, ""}, "proj/m.c", 1, "new", "<none>"},
        {"rename the existing file",
         true,
         0,
         true,
         Add::Duplicate,
         {Over::RenameExisting, "n.c"},
         "proj/m.c",
         1,
         "new",
         "old"},
        {"rename the copy", true, 0, true, Add::Duplicate, {Over::RenameCopied, "n.c"}, "proj/n.c", 1, "old", "new"},
        {"rename the copy onto the existing file",
         true,
         0,
         true,
         Add::Duplicate,
         {Over::RenameCopied, "m.c"},
         "",
         0,
         "old",
         "<none>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ProjectFixture f;
        const std::string source = f.scratch.write("out/m.c", "new");
        fs::create_directories(f.scratch / "proj");
        if (c.targetExists)
            f.scratch.write("proj/m.c", "old");
        f.host.addModuleAnswers = {c.add};
        f.host.overwriteAnswers = {c.overwrite};
        CExecutableProject project(f.host);
        project.SetPathName(f.scratch / "proj/p.zpr", false);
        // The last argument goes in and out. When no question is asked, its incoming value decides
        // between using the file in place (0) and copying it (1); otherwise the answer decides,
        // and 1 comes back only if a copy was made.
        int copied = c.copiedIn;
        const std::string result = project.PrepareModuleFile(source, nullptr, c.askEach, copied);
        EXPECT_EQ(result, *c.result ? f.scratch / c.result : std::string());
        EXPECT_EQ(copied, c.copiedOut);
        EXPECT_EQ(contents(f.scratch / "proj/m.c"), c.projectFile);
        EXPECT_EQ(contents(f.scratch / "proj/n.c"), c.renamedFile);
        // The source keeps its content whatever is chosen: the file is copied, not moved.
        EXPECT_EQ(contents(source), "new");
        if (c.askEach) {
            EXPECT_EQ(f.host.dialogTexts.at(0),
                      "Copy\t" + source + "\r\nto\t" + (f.scratch / "proj") + "\r\n\r\nor use in place ? [duplicate]");
        }
        // The second question appears only after Duplicate was chosen and the target name is
        // taken. Copying without questions overwrites the target instead.
        if (c.targetExists && c.askEach && c.add == Add::Duplicate) {
            EXPECT_EQ(f.host.dialogTexts.at(1),
                      "Source file \"m.c\" already exists in project directory\r\n\r\n" + (f.scratch / "proj"));
        }
    }
}

TEST(ProjectModules, PrepareModuleFileWithoutACopy)
{
    ProjectFixture f;
    fs::create_directories(f.scratch / "proj/sub");
    const std::string inProject = f.scratch.write("proj/a.c", "");
    const std::string object = f.scratch.write("lib/x.obj", "");
    CExecutableProject project(f.host);
    project.SetPathName(f.scratch / "proj/p.zpr", false);
    // Starts at 1, yet a file already in the project folder is neither copied nor asked about and
    // comes back as a project-relative name.
    int copied = 1;
    EXPECT_EQ(project.PrepareModuleFile(inProject, nullptr, true, copied), "a.c");
    EXPECT_EQ(project.PrepareModuleFile(f.scratch / "proj/sub", nullptr, false, copied), "");
    EXPECT_EQ(project.PrepareModuleFile("", nullptr, false, copied), "");
    EXPECT_EQ(project.PrepareModuleFile(f.scratch / "proj/gone.c", nullptr, false, copied), "");
    // Exactly one message is expected, so the folder and the empty path are turned down silently
    // and only the missing file is reported.
    EXPECT_EQ(f.prompter.messageTexts(),
              std::vector<std::string>{"Module file " + (f.scratch / "proj/gone.c") + " does not exists!"});
    EXPECT_TRUE(f.host.dialogTexts.empty());
    // An object file is offered in place first.
    EXPECT_EQ(project.PrepareModuleFile(object, nullptr, true, copied), "");
    // The text in brackets at the end is the preselected choice; "[in place]" is ten characters
    // long. The C source in the matrix test gets "[duplicate]".
    EXPECT_EQ(f.host.dialogTexts.at(0).substr(f.host.dialogTexts.at(0).size() - 10), "[in place]");
}

TEST(ProjectModules, ImportPostsAnOwnedModuleOnce)
{
    ProjectFixture f;
    fs::create_directories(f.scratch / "proj");
    const std::string outside = f.scratch.write("lib/io.asm", "");
    CExecutableProject project(f.host);
    project.SetPathName(f.scratch / "proj/p.zpr", false);
    addModules(project, {{"main.c", 0}});
    // The file exists on disk, so its absence cannot be the reason why the first import posts
    // nothing.
    f.scratch.write("proj/MAIN.C", "");

    project.ImportModule(f.scratch / "proj/MAIN.C", false, false, true);  // already there, any case
    project.ImportModule(outside, false, false, true);
    project.ImportModule(outside, false, true, false);
    // Three imports give two messages, because MAIN.C matches the module main.c. A new module
    // travels as the payload of a message to the frame window.
    const auto posted = f.router.posted(WM_PM_ADD_MODULE_TO_PROJECT);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].window, TestFrame);
    EXPECT_EQ(posted[0].wParam, 0x10000u);
    EXPECT_EQ(posted[1].wParam, 1u);
    const auto *inPlace = platform::payloadAs<ModulePayload>(posted[0]);
    ASSERT_NE(inPlace, nullptr);
    EXPECT_EQ(inPlace->module->record(), (ModuleRecord{"../lib/io.asm", "", 0, 0, 0, 1, 0}));
    EXPECT_EQ(platform::payloadAs<ModulePayload>(posted[1])->module->GetFileName(), "io.asm");
    EXPECT_EQ(contents(f.scratch / "proj/io.asm"), "");
}

namespace {

// A project in old/ with a module beside it, one in a subfolder, one
// outside, and an include they share; new/ already holds b.asm.
struct MovedProject : ProjectFixture {
    // The base class is constructed before this member and destroyed after it, so the host is
    // valid for the project's whole life.
    CExecutableProject project{host};
    MovedProject()
    {
        // The file sub/x.h does not exist; the copy tests expect no message about it.
        scratch.write("old/a.c", "#include \"defs.h\"\n#include <sub/x.h>\n");
        scratch.write("old/b.asm", "b");
        scratch.write("old/defs.h", "defs");
        scratch.write("old/sub/c.c", "  #  include \"defs.h\"\r\n");
        scratch.write("shared/d.c", "");
        // Marker text rather than a real project, so that any rewrite of the old project file
        // would be noticed.
        scratch.write("old/p.zpr", "old project");
        scratch.write("new/b.asm", "existing");
        project.SetPathName(scratch / "old/p.zpr", false);
        addModules(project, {{"a.c", 0}, {"b.asm", 0}, {"sub/c.c", 0}, {"../shared/d.c", 0}});
        project.breakpoints().push_back(std::make_unique<CBreakpoint>(scratch / "old/a.c", 1));
        project.asmOptions() = "AsmIncludeDirectory  str \"/x\"\n";
    }
    // Save As passes two full file paths here, while saving a copy reports the module name and the
    // target folder.
    std::string notCopied(const std::string &source, const std::string &target)
    {
        return "File not copied !\r\n" + source + "\r\nalready exists in\r\n" + target + "\r\n";
    }
};

}  // namespace

TEST(ProjectCopies, SaveAsCopiesTheFilesBesideTheProjectAndRefersToTheOthers)
{
    MovedProject m;
    m.host.newProjectAnswers = {m.scratch / "new/n.zpr"};
    ASSERT_TRUE(m.project.SaveAsNewProject());
    EXPECT_EQ(m.project.path(), m.scratch / "new/n.zpr");
    // Only modules directly beside the project file are copied. sub/c.c stays where it is and is
    // renamed relative to new/, giving "../old/sub/c.c"; "../shared/d.c" stays valid because old/
    // and new/ are siblings. b.asm keeps its name and now refers to the file that was already in
    // new/.
    EXPECT_EQ(names(m.project), (std::vector<std::string>{"a.c", "b.asm", "../old/sub/c.c", "../shared/d.c"}));
    EXPECT_EQ(contents(m.scratch / "new/a.c"), contents(m.scratch / "old/a.c"));
    EXPECT_EQ(contents(m.scratch / "new/b.asm"), "existing");
    EXPECT_EQ(contents(m.scratch / "new/defs.h"), "defs");
    EXPECT_FALSE(fs::exists(m.scratch / "new/sub"));
    EXPECT_EQ(m.prompter.messageTexts(),
              std::vector<std::string>{m.notCopied(m.scratch / "old/b.asm", m.scratch / "new/b.asm")});
    EXPECT_EQ(contents(m.scratch / "old/p.zpr"), "old project");
    const std::string saved = contents(m.scratch / "new/n.zpr");
    const ProjectFileContent content =
        readProjectFile({reinterpret_cast<const std::uint8_t *>(saved.data()), saved.size()}, true, nullptr);
    EXPECT_EQ(content.modules.size(), 4u);
    EXPECT_EQ(content.breakpoints.size(), 1u);
    EXPECT_EQ(m.host.selectedClosed, 1);
    EXPECT_EQ(m.host.opened, std::vector<std::string>{m.scratch / "new/n.zpr"});
}

TEST(ProjectCopies, SaveAsCancelledChangesNothing)
{
    MovedProject m;
    // No answer is queued, which counts as cancelling the file dialog.
    EXPECT_FALSE(m.project.SaveAsNewProject());
    EXPECT_EQ(m.project.path(), m.scratch / "old/p.zpr");
    EXPECT_FALSE(fs::exists(m.scratch / "new/a.c"));
}

TEST(ProjectCopies, SaveCopyLeavesTheProjectAndDropsModulesItCannotCopy)
{
    MovedProject m;
    m.host.newProjectAnswers = {m.scratch / "new/n.zpr"};
    ASSERT_TRUE(SaveCopyOfProject(m.project));
    EXPECT_EQ(m.project.path(), m.scratch / "old/p.zpr");
    EXPECT_EQ(names(m.project), (std::vector<std::string>{"a.c", "b.asm", "sub/c.c", "../shared/d.c"}));
    EXPECT_EQ(m.prompter.messageTexts(), std::vector<std::string>{m.notCopied("b.asm", m.scratch / "new")});
    EXPECT_EQ(contents(m.scratch / "new/defs.h"), "defs");

    const std::string saved = contents(m.scratch / "new/n.zpr");
    const ProjectFileContent copy =
        readProjectFile({reinterpret_cast<const std::uint8_t *>(saved.data()), saved.size()}, true, nullptr);
    std::vector<std::string> copied;
    for (const auto &module : copy.modules)
        copied.push_back(module.fileName);
    // Unlike Save As, a copy leaves out b.asm, whose file could not be copied because the name is
    // taken. Breakpoints are dropped too, although the open project has one, while the assembler
    // options are carried over.
    EXPECT_EQ(copied, (std::vector<std::string>{"a.c", "../old/sub/c.c", "../shared/d.c"}));
    EXPECT_TRUE(copy.breakpoints.empty());
    EXPECT_EQ(copy.asmOptions, m.project.asmOptions());
}

namespace {

// Starts out modified so that closing has to ask. Save counts the call, clears the flag and
// reports success in a single comma expression, evaluated from left to right.
struct OpenDocument : ModuleDocument {
    bool modified = true;
    int saves = 0;
    bool closed = false;
    bool IsModified() const override { return modified; }
    bool Save(const std::string &) override { return ++saves, modified = false, true; }
    void Close() override { closed = true; }
};

}  // namespace

TEST(ProjectDocument, ClosingAsksAboutModifiedModulesAndCanBeCancelled)
{
    for (const platform::Answer first : {platform::Answer::Cancel, platform::Answer::Yes}) {
        ProjectFixture f;
        fs::create_directories(f.scratch / "p");
        // Declared before the project because the module is given only a pointer to it; it must
        // outlive the project.
        OpenDocument document;
        CExecutableProject project(f.host);
        project.SetPathName(f.scratch / "p/p.zpr", false);
        addModules(project, {{"a.c", 0}});
        project.modules()[0]->setDocument(&document);
        f.prompter.answer(first);
        // Queued for a further question after the first Yes. Cancel ends the closing at once.
        f.prompter.answer(platform::Answer::Yes);
        const bool closed = project.OnCloseDocument();
        EXPECT_EQ(closed, first != platform::Answer::Cancel);
        // Cancelling keeps the module list and writes no project file. After Yes the document is
        // saved once and closed, the list is emptied and the project file appears on disk.
        if (!closed) {
            EXPECT_EQ(project.modules().size(), 1u);
            EXPECT_FALSE(fs::exists(f.scratch / "p/p.zpr"));
            continue;
        }
        EXPECT_EQ(document.saves, 1);
        EXPECT_TRUE(document.closed);
        EXPECT_TRUE(project.modules().empty());
        EXPECT_TRUE(fs::exists(f.scratch / "p/p.zpr"));
        EXPECT_EQ(f.router.posted(WM_UPDATE_FRAME_TITLE).size(), 1u);
        EXPECT_EQ(f.router.posted(WM_TOOLCHAIN_CHANGED).size(), 1u);
    }
}

TEST(ProjectDocument, ANewProjectIsSavedWithTheDefaultStrings)
{
    ProjectFixture f;
    fs::create_directories(f.scratch / "p");
    // The answers are used up in order: the first project gets the cancelled dialog, the second
    // one the path.
    f.host.newProjectAnswers = {std::nullopt, f.scratch / "p/new.zpr"};
    CExecutableProject cancelled(f.host);
    EXPECT_FALSE(cancelled.OnNewDocument());
    CExecutableProject project(f.host);
    ASSERT_TRUE(project.OnNewDocument());
    // One entry in each list shows that the cancelled project registered neither a tab nor a
    // recent file.
    EXPECT_EQ(f.host.tabs, std::vector<std::string>{f.scratch / "p/new.zpr"});
    EXPECT_EQ(f.host.recent, std::vector<std::string>{f.scratch / "p/new.zpr"});
    const std::string saved = contents(f.scratch / "p/new.zpr");
    const ProjectFileContent content =
        readProjectFile({reinterpret_cast<const std::uint8_t *>(saved.data()), saved.size()}, true, nullptr);
    EXPECT_TRUE(content.modules.empty());
    // The default options must already be in the file written on creation, not just in memory.
    EXPECT_EQ(content.cOptions, project.cOptions());
    std::string value;
    EXPECT_TRUE(_GetStrProperty(content.cOptions, "CIncludeDirectory", &value));
    EXPECT_EQ(value, "/opt/plover/Include");
}
