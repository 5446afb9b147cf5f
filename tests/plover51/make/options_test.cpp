/*
 * Exercises a project's two option strings, for the assembler and for C, from the option sheets to
 * the saved file, and the lists of generated files shown for projects and modules. A scripted host
 * stands in for the dialogs: it records the text a sheet opens with and may append an edit before
 * it answers. Most checks then compare three places: the project's strings in memory, the project
 * file read back from disk, and the messages collected by the fixture's router. The generated-file
 * tests use the tool chain number, 0 or 1, to choose between two sets of results.
 */
#include "build_fixture.h"

#include "interfaces/optboxutil/property_string.h"
#include "plover51/project/generated_nodes.h"
#include "plover51/project/project_file.h"
#include "plover51/shell/option_access.h"
#include "plover51/shell/private_messages.h"

#include <gtest/gtest.h>

using namespace plover51;
using namespace plover51_test;

namespace {

// The option sheet: records what it was opened on and answers from the
// script, optionally with an edit.
struct DialogHost : BuildProjectHost {
    // One opening of a sheet. The text is a copy taken before the edit is appended, so it shows
    // what the user would have seen.
    struct Opened {
        int kind;
        std::string title, text;
    };
    std::vector<Opened> opened;
    // Above zero accepts the sheet and adds the edit; 0 is Cancel and leaves the text alone.
    int result = 1;
    std::string edit;  // a line the user's edit adds
    // While this is empty, newProjectDialog() returns no path.
    std::optional<std::string> copyTarget;

    int runOptionsDialog(int kind, const std::string &title, std::string &text) override
    {
        opened.push_back({kind, title, text});
        if (result > 0)
            text += edit;
        return result;
    }
    std::optional<std::string> newProjectDialog(NewProjectMode, const CProject *) override { return copyTarget; }
};

std::string value(const std::string &options, const char *key)
{
    std::string v;
    GetStrOption(options, key, v);
    return v;
}

// Starting at -1 keeps a lookup that writes nothing apart from a stored 0.
int intValue(const std::string &options, const char *key)
{
    int v = -1;
    GetIntOption(options, key, v);
    return v;
}

// Reads the file again from disk, so a test sees what was saved and not what the project object
// holds. An unreadable file is parsed as empty bytes.
ProjectFileContent readBack(const std::string &path)
{
    const std::string bytes = suite_test::fileBytes(path).value_or("");
    return readProjectFile({reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size()}, true, nullptr);
}

}  // namespace

namespace plover51 {
// GoogleTest finds this by argument-dependent lookup, so it has to be in the node's own namespace.
// Failed comparisons then print a path and a description instead of raw bytes.
void PrintTo(const GeneratedFileNode &node, std::ostream *out) { *out << node.path << " (" << node.description << ")"; }
}  // namespace plover51

TEST(ProjectOptions, SheetsOpenOnTheIncludeFolderEveryTime)
{
    BuildFixture f;
    DialogHost host;
    host.include = f.scratch / "Include";
    host.asmDefaults = f.projectHost.asmDefaults;
    CExecutableProject project(host);
    project.SetPathName(f.scratch / "p.zpr", false);
    // The stored folders differ from host.include, so a sheet that opened on the stored text would
    // be noticed.
    project.cOptions() = "CIncludeDirectory     str \"/old/c\"\nAsmIncludeDirectory   str \"/old/a\"\n";
    project.asmOptions() = "AsmIncludeDirectory   str \"/old/a\"\n";

    host.result = 0;  // Cancel
    project.OnCBuildOptions();
    project.OnAssemblyBuildOptions();
    ASSERT_EQ(host.opened.size(), 2u);
    EXPECT_EQ(host.opened[0].title, "C Build Options - p.zpr");
    EXPECT_EQ(value(host.opened[0].text, "CIncludeDirectory"), host.include);
    EXPECT_EQ(value(host.opened[0].text, "AsmIncludeDirectory"), host.include);
    EXPECT_EQ(host.opened[1].title, "Assembly Build Options - p.zpr");
    EXPECT_EQ(value(host.opened[1].text, "AsmIncludeDirectory"), host.include);
    // The current folder was put only into the text handed to the sheet. After Cancel the project
    // keeps /old/c, and the check below shows that nothing was saved.
    EXPECT_EQ(value(project.cOptions(), "CIncludeDirectory"), "/old/c");
    EXPECT_FALSE(std::filesystem::exists(f.scratch / "p.zpr"));

    host.result = 1;
    host.edit = "Processor             int 515\n";
    // Accepting takes over the whole text of the sheet: the refreshed folder as well as the added
    // processor line, in memory and on disk.
    project.OnCBuildOptions();
    EXPECT_EQ(value(project.cOptions(), "CIncludeDirectory"), host.include);
    EXPECT_EQ(project.GetProcessor(), 515);
    EXPECT_EQ(readBack(f.scratch / "p.zpr").cOptions, project.cOptions());
    // An empty string opens on the library's defaults.
    project.asmOptions().clear();
    host.edit.clear();
    project.OnAssemblyBuildOptions();
    EXPECT_EQ(value(project.asmOptions(), "AsmIncludeDirectory"), host.include);
    // The edit is empty by now, so this 1 comes from the defaults and not from the user.
    EXPECT_EQ(intValue(project.asmOptions(), "GenerateDebugInfo"), 1);
    // Four sheets were opened, two cancelled and two accepted. Together they give one tool chain
    // message and two tree updates.
    EXPECT_EQ(f.router.posted(WM_TOOLCHAIN_CHANGED).size(), 1u);
    EXPECT_EQ(f.router.posted(WM_PM_UPDATE_TREE).size(), 2u);
}

TEST(ProjectOptions, DebugInfoToggledTwiceSavesTwiceAndRestores)
{
    BuildFixture f;
    auto project = f.project("p.zpr", {});
    // The strings as the option library writes them, so that two toggles
    // give them back byte for byte.
    project->asmOptions().clear();
    project->cOptions().clear();
    _ModifyIntProperty(project->asmOptions(), "GenerateDebugInfo", 0);
    // A second option in the same string shows that toggling one value leaves its neighbour as it
    // was.
    _ModifyIntProperty(project->asmOptions(), "Processor", 52);
    _ModifyIntProperty(project->cOptions(), "GenerateDebugInfo", 0);
    const std::string asmBefore = project->asmOptions(), cBefore = project->cOptions();
    EXPECT_FALSE(project->IsDebugInfoEnabled());

    project->ToggleDebugInfo();
    EXPECT_TRUE(project->IsDebugInfoEnabled());
    // Both strings are read from disk after the first toggle, so a save that came before the
    // change would fail here.
    EXPECT_EQ(intValue(readBack(f.scratch / "p.zpr").asmOptions, "GenerateDebugInfo"), 1);
    EXPECT_EQ(intValue(readBack(f.scratch / "p.zpr").cOptions, "GenerateDebugInfo"), 1);

    project->ToggleDebugInfo();
    EXPECT_FALSE(project->IsDebugInfoEnabled());
    EXPECT_EQ(project->asmOptions(), asmBefore);
    EXPECT_EQ(project->cOptions(), cBefore);
    EXPECT_EQ(readBack(f.scratch / "p.zpr").asmOptions, asmBefore);
    // One message for each of the two toggles. The count must still be 2 after the call below,
    // which asks for the state the project already has.
    EXPECT_EQ(f.router.posted(WM_TOOLCHAIN_CHANGED).size(), 2u);

    // Already in the wanted state: nothing happens.
    project->SetDebugInfo(false);
    EXPECT_EQ(f.router.posted(WM_TOOLCHAIN_CHANGED).size(), 2u);
}

TEST(ProjectOptions, DebugInfoFromEitherStringOrTheDefaults)
{
    BuildFixture f;
    auto project = f.project("p.zpr", {});
    const struct {
        const char *asmOptions, *cOptions;
        bool on;
    } cases[] = {
        {"GenerateDebugInfo     int 1\n", "GenerateDebugInfo     int 0\n", true},
        {"GenerateDebugInfo     int 0\n", "GenerateDebugInfo     int 1\n", true},
        {"GenerateDebugInfo     int 0\n", "", false},
        {"Processor             int 51\n", "", true},  // the assembler's defaults say 1
    };
    // Debug information is on when either string says 1. The third case shows that an empty C
    // string does not switch it on, and the fourth that an assembler string without the option
    // falls back to its default.
    for (const auto &c : cases) {
        project->asmOptions() = c.asmOptions;
        project->cOptions() = c.cOptions;
        EXPECT_EQ(project->IsDebugInfoEnabled(), c.on) << c.asmOptions << c.cOptions;
    }
}

TEST(ProjectOptions, SaveCopyCarriesBothStrings)
{
    BuildFixture f;
    DialogHost host;
    CExecutableProject project(host);
    project.SetPathName(f.scratch / "p.zpr", false);
    project.asmOptions() = "Code                  hex 0x2000\n";
    project.cOptions() = "UseXDATA              int 0\n";
    // The copy goes to another folder, made beforehand, so reading it back cannot pick up a file
    // of the original project.
    std::filesystem::create_directories(f.scratch / "copy");
    host.copyTarget = f.scratch / "copy/q.zpr";
    ASSERT_TRUE(SaveCopyOfProject(project));
    const ProjectFileContent copy = readBack(f.scratch / "copy/q.zpr");
    EXPECT_EQ(copy.asmOptions, project.asmOptions());
    EXPECT_EQ(copy.cOptions, project.cOptions());
}

TEST(GeneratedNodes, PerToolChain)
{
    BuildFixture f;
    f.scratch.write("defs.inc", "x equ 1\n");
    f.scratch.write("a.asm", "#include \"defs.inc\"\n");
    f.scratch.write("main.c", "int x;\n");
    auto project = f.project("p.zpr", {"a.asm", "main.c", "lib.obj"});
    const std::string dir = f.scratch.path().string();

    // Tool chain 0 lists the project's hex file alone; the files of its modules are listed under
    // the modules.
    EXPECT_EQ(ProjectGeneratedFiles(*project, 0),
              (std::vector<GeneratedFileNode>{{dir + "/p.hex", "Generated HEX file"}}));
    // Under the older chain: the C project's collection file is p.c.
    EXPECT_EQ(ProjectGeneratedFiles(*project, 1),
              (std::vector<GeneratedFileNode>{
                  {dir + "/p.asm", "Generated ASM file"},
                  {dir + "/p.hex", "Generated HEX file"},
                  {dir + "/p.err", "Generated ERR file"},
                  {dir + "/p.lst", "Generated LST file"},
              }));
    // An assembly project's is p.asm, and a module of that name moves it on.
    auto assemblyOnly = f.project("p.zpr", {"a.asm", "p.asm"});
    // With p.asm taken by a module the names move on to p0. Unlike the C project above, the
    // assembly project gets no entry for the ASM file itself.
    EXPECT_EQ(ProjectGeneratedFiles(*assemblyOnly, 1),
              (std::vector<GeneratedFileNode>{
                  {dir + "/p0.hex", "Generated HEX file"},
                  {dir + "/p0.err", "Generated ERR file"},
                  {dir + "/p0.lst", "Generated LST file"},
              }));

    const auto assembly = ModuleGeneratedFiles(*project->modules()[0], 0, f.projectHost.include);
    ASSERT_TRUE(assembly);
    EXPECT_EQ(assembly->label, "a.asm");
    EXPECT_EQ(assembly->includes, (std::vector<GeneratedFileNode>{{dir + "/defs.inc", "Include file"}}));
    EXPECT_TRUE(assembly->groups.empty());
    EXPECT_EQ(assembly->files,
              (std::vector<GeneratedFileNode>{{dir + "/a.lst", "Generated LST file"},
                                              {dir + "/a.err", "Generated ERR file"}}));

    const auto c = ModuleGeneratedFiles(*project->modules()[1], 0, f.projectHost.include);
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->includes.empty());
    // Under tool chain 0 a C module's files are split by step. The C group ends with main.src, and
    // the Assembly group comes after it.
    ASSERT_EQ(c->groups.size(), 2u);
    EXPECT_EQ(c->groups[0].label, "C");
    EXPECT_EQ(c->groups[0].files.size(), 3u);
    EXPECT_EQ(c->groups[0].files[2], (GeneratedFileNode{dir + "/main.src", "Generated SRC file"}));
    EXPECT_EQ(c->groups[1].label, "Assembly");
    EXPECT_EQ(c->groups[1].image, AssemblyGroupImage);

    // Under tool chain 1 the C module still has a node, but an empty one. That differs from
    // lib.obj below, which gets no node under either heading.
    const auto older = ModuleGeneratedFiles(*project->modules()[1], 1, f.projectHost.include);
    ASSERT_TRUE(older);
    EXPECT_TRUE(older->groups.empty());
    EXPECT_TRUE(older->files.empty());
    EXPECT_FALSE(ModuleGeneratedFiles(*project->modules()[2], 0, f.projectHost.include));

    project->asmOptions() = "GenerateDebugInfo     int 1\n";
    EXPECT_EQ(ProjectStateImage(*project), DebugInfoState);
    // Both strings have to say 0, since a 1 in either would keep the debug state.
    project->asmOptions() = "GenerateDebugInfo     int 0\n";
    project->cOptions() = "GenerateDebugInfo     int 0\n";
    EXPECT_EQ(ProjectStateImage(*project), NoState);
}
