// The main IDE's Find in Files stays linear in what it searches: many
// files, many hits, long lines, many folders.
#include "plover51/output/find_in_files.h"

#include "tests/support/scaling.h"
#include "tests/support/scratch_dir.h"

#include <memory>

using namespace plover51;
using suite_test::ScalingCase;

// A namespace of its own: test files may be compiled together.
namespace output_scaling {

std::string numbered(const char *name, std::size_t i) { return name + std::to_string(i); }

// Searches a folder with the files given (names may hold folders) for the
// word "mov" in *.asm, subfolders too, on the calling thread.
std::function<void()> searches(const std::vector<std::pair<std::string, std::string>> &files)
{
    auto folder = std::make_shared<suite_test::ScratchDir>();
    for (const auto &[name, text] : files)
        folder->write(name, text);
    return [folder] {
        FindInFilesOptions options;
        options.keyword = "mov";
        options.patterns = "*.asm";
        options.folder = folder->path().string();
        options.caseSensitive = false;
        options.wholeWord = true;
        const std::atomic<bool> stop{false};
        std::size_t texts = 0;
        const FindInFilesOutcome outcome = RunFindInFiles(options, stop, [&](std::string) { ++texts; });
        EXPECT_GT(outcome.hits, 0);
    };
}

// n files of a few lines, one hit each.
std::function<void()> manyFiles(std::size_t n)
{
    std::vector<std::pair<std::string, std::string>> files;
    for (std::size_t i = 0; i < n; ++i)
        files.emplace_back(numbered("f", i) + ".asm", "\tnop\r\n\tmov a,#1\r\n\tret\r\n");
    return searches(files);
}

// One file of n lines, every line a hit.
std::function<void()> manyHits(std::size_t n)
{
    std::string text;
    for (std::size_t i = 0; i < n; ++i)
        text += "\tMOV A,#" + std::to_string(i % 256) + "\r\n";
    return searches({{"a.asm", text}});
}

// One line of n bytes with the word at its end.
std::function<void()> longLine(std::size_t n)
{
    return searches({{"a.asm", std::string(n, 'x') + " mov\r\n"}});
}

// n folders, each with a folder in it, a file in each.
std::function<void()> manyFolders(std::size_t n)
{
    std::vector<std::pair<std::string, std::string>> files;
    for (std::size_t i = 0; i < n; ++i) {
        files.emplace_back(numbered("d", i) + "/a.asm", "\tmov a,#1\r\n");
        files.emplace_back(numbered("d", i) + "/sub/b.asm", "\tmov a,#2\r\n");
    }
    return searches(files);
}

const ScalingCase kCases[] = {
    {"many_files", 20, manyFiles},
    {"many_hits", 1000, manyHits},
    {"long_line", 20000, longLine},
    {"many_folders", 10, manyFolders},
};

}  // namespace output_scaling

SUITE_SCALING_TESTS(Output, output_scaling::kCases);
