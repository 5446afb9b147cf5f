// Golden runs: each file under data/cases gives the source files, the
// arguments and the three files a run must write, byte for byte.
//
// Case file: header lines "key: value" (source, language, include, keep,
// result; "language: (null)" passes no language), then sections, each up to
// the next "=== " line:
//   === in <path> [noeol] [crlf]   a file written before the run
//   === out <name> [noeol]         a file the run writes (LF stands for CR LF)
//   === none <name>                a file the run must not write

#include "run.h"
#include "scratch_dir.h"
#include "toolchain/mendle/mendle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Section {
    std::string kind;  // in, out, none
    std::string name;
    std::vector<std::string> flags;
    std::string text;
};

struct GoldenCase {
    std::map<std::string, std::string> header;
    std::vector<Section> sections;
};

GoldenCase readCase(const fs::path &file)
{
    GoldenCase golden;
    std::string bytes = fileBytes(file).value_or("");
    std::istringstream in(bytes);
    std::string line;
    Section *current = nullptr;
    while (std::getline(in, line)) {
        if (line.rfind("=== ", 0) == 0) {
            std::istringstream words(line.substr(4));
            Section section;
            words >> section.kind >> section.name;
            for (std::string flag; words >> flag;)
                section.flags.push_back(flag);
            golden.sections.push_back(section);
            current = &golden.sections.back();
        } else if (current) {
            current->text += line + "\n";
        } else if (auto colon = line.find(": "); colon != std::string::npos && line[0] != '#') {
            golden.header[line.substr(0, colon)] = line.substr(colon + 2);
        }
    }
    return golden;
}

bool has(const Section &section, const std::string &flag)
{
    return std::find(section.flags.begin(), section.flags.end(), flag) != section.flags.end();
}

// The section's lines; "noeol" drops the last line end.
std::string linesOf(const Section &section)
{
    std::string text = section.text;
    if (has(section, "noeol") && !text.empty())
        text.pop_back();
    return text;
}

std::vector<std::string> caseNames()
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(fs::path(SUITE_TEST_DATA_DIR) / "cases"))
        if (entry.path().extension() == ".case")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs a case by the export, or with its files read a window of that many
// bytes at a time, and checks the files written.
void checkCase(const std::string &name, std::optional<std::size_t> window)
{
    GoldenCase golden = readCase(fs::path(SUITE_TEST_DATA_DIR) / "cases" / (name + ".case"));
    ScratchDir dir;
    for (const Section &section : golden.sections)
        if (section.kind == "in")
            dir.write(section.name, has(section, "crlf") ? crlf(linesOf(section)) : linesOf(section));

    std::string source = golden.header["source"];
    std::string language = golden.header.count("language") ? golden.header["language"] : "ASM";
    std::string include = golden.header["include"];
    int keep = golden.header.count("keep") ? std::stoi(golden.header["keep"]) : 1;
    char *languageArgument = language == "(null)" ? nullptr : language.data();
    char *includeArgument = include.empty() ? nullptr : include.data();
    int result = window ? mendle_core::preprocess(source.data(), languageArgument, includeArgument, keep, *window)
                        : mendle(source.data(), languageArgument, includeArgument, keep);

    EXPECT_EQ(result, std::stoi(golden.header["result"]));
    for (const Section &section : golden.sections) {
        if (section.kind == "out") {
            EXPECT_EQ(fileBytes(dir.path() / section.name), crlf(linesOf(section))) << section.name;
        } else if (section.kind == "none") {
            EXPECT_FALSE(fs::exists(dir.path() / section.name)) << section.name;
        }
    }
}

class MendleGolden : public testing::TestWithParam<std::string> {};

TEST_P(MendleGolden, WritesTheThreeFiles) { checkCase(GetParam(), std::nullopt); }

// Where the reads of a file fall changes no byte written.
TEST_P(MendleGolden, WritesTheSameFilesWhateverTheWindow)
{
    for (std::size_t window : {1, 3, 64}) {
        SCOPED_TRACE("window " + std::to_string(window));
        checkCase(GetParam(), window);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MendleGolden, testing::ValuesIn(caseNames()),
                         [](const testing::TestParamInfo<std::string> &info) { return info.param; });

}  // namespace
