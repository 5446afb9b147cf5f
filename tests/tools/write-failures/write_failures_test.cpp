// Each tool run again where its writes fail: every output it cannot write
// whole is named with the reason, the run fails, and no file is left that
// could pass for this run's result: each output is the older one or none
// (an error file may hold this run's report of the failure).
#include "run_program.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/write_failures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

using trellis::testing::ProgramResult;
using trellis::testing::runProgram;

namespace fs = std::filesystem;

namespace {

struct Tool {
    const char *name;
    // Writes the inputs into the folder.
    std::function<void(const fs::path &)> prepare;
    std::vector<std::string> args;
    std::vector<std::string> outputs;
};

std::string lines(const char *pattern, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::regex_replace(pattern, std::regex("@"), std::to_string(i));
    return text;
}

void writeFile(const fs::path &file, const std::string &text) { suite_test::ScratchDir::writeFile(file, text); }

// A relocatable module with a public per line, assembled where needed.
const std::string Module = "m SEGMENT CODE\nRSEG m\n" + lines("p@: MOV A,#1\nPUBLIC p@\n", 100) + "END\n";

void assembleModule(const fs::path &dir)
{
    writeFile(dir / "m.asm", Module);
    runProgram({DRIVE_TOVAN51V2, "-g", "m.asm"}, dir.string());
}

std::vector<Tool> tools()
{
    return {
        {"relocatable assembler",
         [](const fs::path &dir) { writeFile(dir / "m.asm", Module); },
         {DRIVE_TOVAN51V2, "-g", "-l", "-s", "m.asm"},
         {"m.obj", "m.lst", "m.xsf", "m.lif", "m.err", "mendle.xsf", "mendle.lif", "mendle.ef"}},
        {"relocatable assembler, absolute program",
         [](const fs::path &dir) { writeFile(dir / "a.asm", "CSEG AT 0\n" + lines("MOV A,#@\n", 200) + "END\n"); },
         {DRIVE_TOVAN51V2, "-l", "a.asm"},
         {"a.obj", "a.hex", "a.lst", "a.xsf", "a.lif", "a.err"}},
        {"linker", assembleModule, {DRIVE_TRELLIS51, "-g", "p.hex", "m.obj"}, {"p.hex", "p.map", "p.err"}},
        {"librarian", assembleModule, {DRIVE_PASK51, "m.lib", "m.obj"}, {"m.lib"}},
        {"absolute assembler",
         [](const fs::path &dir) { writeFile(dir / "prog.asm", lines("l@: mov a,#@\n", 200)); },
         {DRIVE_TOVAN51, "prog.asm"},
         {"prog.hex", "prog.map", "prog.err"}},
        {"stand-alone assembler",
         [](const fs::path &dir) { writeFile(dir / "prog.a51", lines("L@: LJMP L@\n", 200) + " END\n"); },
         {DRIVE_PETREL_ASM, "prog.a51"},
         {"prog.LST", "prog.HEX", "prog.SYM", "prog.LNK"}},
    };
}

std::map<std::string, std::string> outputsIn(const fs::path &dir, const Tool &tool)
{
    std::map<std::string, std::string> found;
    for (const std::string &name : tool.outputs)
        if (auto bytes = suite_test::fileBytes(dir / name))
            found[name] = *bytes;
    return found;
}

// A run whose writes failed for reason: it fails, says what it could not
// write, and leaves each output as it was or not at all.
void expectFailedRun(const Tool &tool, const fs::path &dir, const ProgramResult &run,
                     const std::map<std::string, std::string> &older, const std::string &reason)
{
    SCOPED_TRACE(run.output);
    EXPECT_NE(run.exitCode, 0);
    const std::regex said("cannot write \"([^\"]*)\": " + reason + "(; the older file was removed)?");
    int reports = 0;
    for (std::sregex_iterator it(run.output.begin(), run.output.end(), said), end; it != end; ++it) {
        ++reports;
        if ((*it)[2].matched) {
            EXPECT_FALSE(fs::exists(fs::path(dir) / (*it)[1].str())) << (*it)[1];
        }
    }
    EXPECT_GT(reports, 0);
    for (const auto &[name, bytes] : outputsIn(dir, tool)) {
        const auto old = older.find(name);
        const bool report = name.ends_with(".err") && bytes.find("cannot write") != std::string::npos;
        EXPECT_TRUE((old != older.end() && old->second == bytes) || report)
            << name << " is neither the older file nor a report of this run";
    }
    for (const auto &entry : fs::directory_iterator(dir))
        EXPECT_FALSE(entry.path().filename().string().ends_with("~")) << entry.path();
    // The stand-alone assembler's last line counts every file it could not
    // write.
    std::smatch done;
    if (std::regex_search(run.output, done, std::regex("Done - (\\d+) error\\(s\\)"))) {
        EXPECT_EQ(std::stoi(done[1]), reports);
    }
}

class WriteFailures : public ::testing::TestWithParam<std::size_t> {
protected:
    const Tool tool = tools()[GetParam()];
};

// Each output in turn cannot be written whole: the limit on a file's size
// stops short of its size in a good run.
TEST_P(WriteFailures, EachOutputThatCannotBeWrittenWhole)
{
    suite_test::ScratchDir dir;
    tool.prepare(dir.path());
    ASSERT_EQ(runProgram(tool.args, dir.path().string()).exitCode, 0);
    const std::map<std::string, std::string> sizes = outputsIn(dir.path(), tool);
    for (const auto &[name, bytes] : sizes) {
        if (bytes.empty())
            continue;
        SCOPED_TRACE(name);
        const ProgramResult good = runProgram(tool.args, dir.path().string());
        ASSERT_EQ(good.exitCode, 0) << good.output;
        const std::map<std::string, std::string> older = outputsIn(dir.path(), tool);
        ProgramResult failed;
        {
            suite_test::FileSizeLimit limit(bytes.size() - 1);
            failed = runProgram(tool.args, dir.path().string());
        }
        expectFailedRun(tool, dir.path(), failed, older, "File too large");
    }
}

TEST_P(WriteFailures, AFullDisk)
{
    suite_test::ScratchDir dir;
    const fs::path disk = dir.path() / "disk";
    fs::create_directory(disk);
    suite_test::FullDisk full(disk, 4 << 20);
    if (!full.mounted())
        GTEST_SKIP() << full.whyNot();
    tool.prepare(disk);
    const ProgramResult good = runProgram(tool.args, disk.string());
    ASSERT_EQ(good.exitCode, 0) << good.output;
    const std::map<std::string, std::string> older = outputsIn(disk, tool);
    full.fill();
    expectFailedRun(tool, disk, runProgram(tool.args, disk.string()), older, "No space left on device");
}

INSTANTIATE_TEST_SUITE_P(Tools, WriteFailures, ::testing::Range<std::size_t>(0, 6),
                         [](const ::testing::TestParamInfo<std::size_t> &info) {
                             std::string name = tools()[info.param].name;
                             std::string id;
                             bool upper = true;
                             for (char c : name) {
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     id += upper ? static_cast<char>(std::toupper(c)) : c;
                                 upper = !std::isalnum(static_cast<unsigned char>(c));
                             }
                             return id;
                         });

}  // namespace
