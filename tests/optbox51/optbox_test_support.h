/*
 * Gives the tests a known installation folder and builds the expected default texts from it, so
 * the include path in them matches what the code under test reports. SetUp must run before the
 * options are asked for, and a derived fixture has to call it. The byte helpers compare files
 * exactly, line ends included.
 */
#pragma once
// A private installation folder with its Include folder, and a scripted
// prompter, for every optbox51 test.

#include "platform/install_folder.h"
#include "platform/prompter.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

class OptboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(root_ / "Include");
        platform::setInstallFolderOverride(root_.string());
    }
    // The override is shared by the whole program, so it must not outlast the scratch folder.
    void TearDown() override { platform::setInstallFolderOverride(""); }

    std::string includeFolder() const { return (root_ / "Include").string() + "/"; }

    // Keys are padded to 21 characters and numbers end at column 31; comparisons are byte for
    // byte, so the spacing matters.
    std::string asmDefault() const
    {
        return "Processor            int     51\n"
               "GenerateListFile     int      0\n"
               "GenerateSymbolList   int      0\n"
               "GenerateDebugInfo    int      0\n"
               "Code                 hex  0x100\n"
               "Xdata                hex 0x7000\n"
               "Data                 hex   0x20\n"
               "Idata                hex   0x80\n"
               "Bit                  hex   0x00\n"
               "Entry                hex      0\n"
               "AsmIncludeDirectory  str \"" +
            includeFolder() + "\"\n";
    }

    std::string cDefault() const
    {
        return "Processor            int     51\n"
               "GenerateSrcFile      int      1\n"
               "CIncludeDirectory    str \"" +
            includeFolder() + "\"\n";
    }

    // A file that cannot be read gives an empty string, the same as an empty file.
    static std::string readBytes(const fs::path &path) { return suite_test::fileBytes(path).value_or(""); }
    static void writeBytes(const fs::path &path, const std::string &bytes)
    {
        suite_test::ScratchDir::writeFile(path, bytes);
    }

    // Expects bare line feeds; a CR LF in the input would become CR CR LF.
    static std::string withCrLf(const std::string &text)
    {
        std::string result;
        for (char c : text) {
            if (c == '\n')
                result += '\r';
            result += c;
        }
        return result;
    }

    suite_test::ScratchDir scratch_;
    // Refers into the member above, so that one must stay declared first. The prompter precedes
    // its scope for the same reason: the scope is destroyed before the object it uses.
    const fs::path &root_ = scratch_.path();
    platform::ScriptedPrompter prompter_;
    platform::ScopedPrompter prompterScope_{prompter_};
};
