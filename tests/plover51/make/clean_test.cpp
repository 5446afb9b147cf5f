/*
 * Checks which files a clean may remove, first as lists and then on disk. The first test compares
 * the names from ModuleCleanFiles(), ProjectCleanFiles() and SingleFileCleanFiles() without
 * deleting anything. The second runs the driver's two clean calls in a scratch folder and looks at
 * what is left. The rule behind both is that sources, the project file and files of no module
 * survive.
 */
#include "build_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace plover51;
using namespace plover51_test;

namespace {

std::vector<std::string> names(const std::vector<std::string> &paths)
{
    std::vector<std::string> out;
    for (const std::string &p : paths)
        out.push_back(std::filesystem::path(p).filename().string());
    return out;
}

using Names = std::vector<std::string>;

}  // namespace

TEST(Clean, FileLists)
{
    BuildFixture f;
    auto project = f.project("p.zpr", {"a.asm", "c.c", "c.src", "lib.obj", "notes.err"});
    const CModule &assembly = *project->modules()[0];
    const CModule &c = *project->modules()[1];
    // c.src is a module of its own: the clean of c.c leaves it.
    EXPECT_EQ(names(ModuleCleanFiles(c)), (Names{"c.obj", "c.out", "c.lst", "c.xsf", "c.lif", "c.err"}));
    // a.src is on this list because the project has no module of that name, unlike c.src above.
    EXPECT_EQ(names(ModuleCleanFiles(assembly)),
              (Names{"a.obj", "a.out", "a.lst", "a.xsf", "a.lif", "a.err", "a.src"}));
    EXPECT_TRUE(ModuleCleanFiles(*project->modules()[3]).empty());
    EXPECT_TRUE(ModuleCleanFiles(*project->modules()[4]).empty());

    const Names projectFiles = names(ProjectCleanFiles(*project));
    // Compares just the project's own files at the end of the list. The subtraction needs at least
    // eleven entries.
    const Names tail(projectFiles.end() - 11, projectFiles.end());
    EXPECT_EQ(tail, (Names{"p.hex", "p.map", "mendle.lif", "p.err", "p.xsf", "p.xas", "p.xsr", "p.xin", "p.xc", "p.xh",
                           "p.zbs"}));

    // A lone .src keeps itself.
    const Names single = names(SingleFileCleanFiles(f.scratch / "start.src"));
    EXPECT_EQ(std::count(single.begin(), single.end(), "start.src"), 0);
    EXPECT_EQ(single.front(), "start.hex");
    EXPECT_EQ(single.back(), "start.zbs");
    EXPECT_EQ(single.size(), 16u);
}

TEST(Clean, DeletesOnlyGeneratedFiles)
{
    BuildFixture f;
    auto project = f.project("p.zpr", {"a.asm"});
    for (const char *file : {"a.asm", "a.obj", "a.lst", "p.hex", "p.map", "p.zpr", "b.obj"})
        f.scratch.write(file, "x");
    f.driver.Clean(*project);
    // b.obj looks generated, but no module b belongs to the project, so it stays.
    for (const char *kept : {"a.asm", "p.zpr", "b.obj"})
        EXPECT_TRUE(std::filesystem::exists(f.scratch / kept)) << kept;
    for (const char *gone : {"a.obj", "a.lst", "p.hex", "p.map"})
        EXPECT_FALSE(std::filesystem::exists(f.scratch / gone)) << gone;

    f.scratch.write("start.src", "x");
    f.scratch.write("start.obj", "x");
    f.driver.CleanSingleFile(f.scratch / "start.src");
    EXPECT_TRUE(std::filesystem::exists(f.scratch / "start.src"));
    EXPECT_FALSE(std::filesystem::exists(f.scratch / "start.obj"));
}
