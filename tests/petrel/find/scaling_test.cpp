// The stand-alone IDE's Find in Files stays linear in what it searches:
// many files, many hits, long lines, many folders.
#include "petrel/find/find_in_files_state.h"
#include "petrel/shell/output_list.h"

#include "tests/support/scaling.h"
#include "tests/support/scratch_dir.h"

#include <memory>

using suite_test::ScalingCase;

// A namespace of its own: test files may be compiled together.
namespace petrel_find_scaling {

std::string numbered(const char *name, std::size_t i) { return name + std::to_string(i); }

// Searches the folder with the files given (names may hold folders) for
// "mov" in *.a51, subfolders too; at least one hit.
std::function<void()> searches(const std::vector<std::pair<std::string, std::string>> &files)
{
    auto folder = std::make_shared<suite_test::ScratchDir>();
    for (const auto &[name, text] : files)
        folder->write(name, text);
    return [folder] {
        petrel::COutputList output;
        petrel::CFindInFilesState find;
        find.Start("mov", folder->path().string(), "*.a51", output, false, true, true);
        while (find.IsRunning())
            find.Step();
        EXPECT_GT(find.GetOccurrences(), 0);
    };
}

// n files of a few lines, one hit each.
std::function<void()> manyFiles(std::size_t n)
{
    std::vector<std::pair<std::string, std::string>> files;
    for (std::size_t i = 0; i < n; ++i)
        files.emplace_back(numbered("f", i) + ".a51", "\tNOP\r\n\tMOV A,#1\r\n\tRET\r\n");
    return searches(files);
}

// One file of n lines, every line a hit.
std::function<void()> manyHits(std::size_t n)
{
    std::string text;
    for (std::size_t i = 0; i < n; ++i)
        text += "\tMOV A,#" + std::to_string(i % 256) + "\r\n";
    return searches({{"a.a51", text}});
}

// One line of n bytes with the text at its start.
std::function<void()> longLine(std::size_t n)
{
    return searches({{"a.a51", "MOV " + std::string(n, 'x') + "\r\n\tMOV A,#1\r\n"}});
}

// n folders, each with a folder in it, a file in each.
std::function<void()> manyFolders(std::size_t n)
{
    std::vector<std::pair<std::string, std::string>> files;
    for (std::size_t i = 0; i < n; ++i) {
        files.emplace_back(numbered("d", i) + "/a.a51", "\tMOV A,#1\r\n");
        files.emplace_back(numbered("d", i) + "/sub/b.a51", "\tMOV A,#2\r\n");
    }
    return searches(files);
}

const ScalingCase kCases[] = {
    {"many_files", 20, manyFiles},
    {"many_hits", 1000, manyHits},
    {"long_line", 20000, longLine},
    {"many_folders", 10, manyFolders},
};

}  // namespace petrel_find_scaling

SUITE_SCALING_TESTS(PetrelFind, petrel_find_scaling::kCases);
