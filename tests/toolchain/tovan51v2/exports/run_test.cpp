// The per-source run and the assembly run through the exports: results,
// status texts, queued lines and the files each case leaves.

#include "export_fixture.h"
#include "object_test_support.h"

#include <filesystem>

using namespace tovan51v2::test;

namespace {

std::vector<std::uint8_t> objectRecordTypes(const std::string &path)
{
    const std::string bytes = WorkDir::read(path);
    return recordTypes(objectRecords(omf51::Bytes(bytes.begin(), bytes.end())));
}

const char *const TwoErrors = "CSEG\nMOV A,@R2\nMOV A,#nothing\nEND\n";

}  // namespace

TEST_F(ExportTest, EmptyNamesMissingFilesAndEmptyLists)
{
    EXPECT_EQ(Tovan51PreprocessAndAssemble("", "", 1), 1);
    EXPECT_EQ(status(), "Error : file name has zero length...\n");
    EXPECT_EQ(Tovan51Assemble(""), 1);
    EXPECT_EQ(status(), "Error : file name has zero length...\n");
    EXPECT_EQ(Tovan51Assemble("missing.xsf"), 1);
    EXPECT_EQ(status(), "Error : file missing.xsf not found...\n");
    EXPECT_EQ(status(), "");
    EXPECT_EQ(Tovan51PreprocessAndAssembleAll({}, "", 1), 0);
}

// No error and no forward reference: one pass.
TEST_F(ExportTest, ACleanSourceIsAssembledInOnePass)
{
    WorkDir::write("p.asm", "CSEG AT 10h\nstart: SJMP start\nEND\n");
    EXPECT_EQ(Tovan51PreprocessAndAssemble("p.asm", "", 1), 0);
    EXPECT_EQ(
        queued(),
        (std::vector<std::string>{"Pass 1 error count = 0",
                                  "Assembling \"p.asm\"...\nSuccessful absolute assembly. Generating HEX file..."}));
    EXPECT_EQ(status(), "");
    EXPECT_EQ(router.posted(Notify).size(), 1u);
    for (const char *name : {"p.obj", "p.hex", "p.xsf", "p.lif"})
        EXPECT_TRUE(WorkDir::exists(name)) << name;
    for (const char *name : {"p.err", "p.lst", "mendle.xsf", "mendle.lif", "mendle.ef"})
        EXPECT_FALSE(WorkDir::exists(name)) << name;
}

TEST_F(ExportTest, AForwardReferenceAloneTakesASecondPassWithoutErrors)
{
    WorkDir::write("p.asm", "SJMP later\nlater: NOP\nEND\n");
    EXPECT_EQ(Tovan51PreprocessAndAssemble("p.asm", "", 1), 0);
    const auto lines = queued();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Pass 1 error count = 1");
    EXPECT_EQ(lines[1], "Pass 2 error count = 0");
    EXPECT_FALSE(WorkDir::exists("p.err"));
}

// Only absolute segments: an absolute module and a hex file; one
// relocatable line or one public symbol: a relocatable module alone.
TEST_F(ExportTest, TheProgramDecidesBetweenAbsoluteAndRelocatableOutput)
{
    struct Case {
        const char *source;
        bool relocatable;
    };
    const Case cases[] = {
        {"CSEG AT 0\nLJMP main\nDSEG AT 30h\nv: DS 1\nCSEG AT 100h\nmain: MOV v,#1\nEND\n", false},
        {"c1 SEGMENT CODE\nCSEG AT 0\nNOP\nRSEG c1\nNOP\nEND\n", true},
        {"CSEG AT 0\nmain: NOP\nPUBLIC main\nEND\n", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source);
        std::filesystem::remove("p.hex");
        WorkDir::write("p.asm", c.source);
        EXPECT_EQ(Tovan51PreprocessAndAssemble("p.asm", "", 0), 0);
        const bool hasDefinitions = objectRecordTypes("p.obj").at(1) == omf51::SegmentDefinitions;
        EXPECT_EQ(hasDefinitions, c.relocatable);
        EXPECT_EQ(WorkDir::exists("p.hex"), !c.relocatable);
        EXPECT_EQ(status(), "");
        const auto lines = queued();
        EXPECT_NE(lines.back().find(c.relocatable ? "Assembly successful. Generating OBJ file..."
                                                  : "Successful absolute assembly. Generating HEX file..."),
                  std::string::npos);
        EXPECT_FALSE(WorkDir::exists("p.xsf"));
        EXPECT_FALSE(WorkDir::exists("p.lif"));
    }
}

// The preprocessor's error file becomes the source's, and the expanded
// copy stays even with keep 0.
TEST_F(ExportTest, APreprocessorFailureLeavesItsErrorFileAndTheCopy)
{
    WorkDir::write("p.asm", "#ifdef NOTHING\nNOP\nEND\n");
    EXPECT_EQ(Tovan51PreprocessAndAssemble("p.asm", "", 0), 1);
    EXPECT_EQ(WorkDir::read("p.err").rfind("\"MENDLE V1.02 Macro Preprocessor\"     file: \"p.asm\"\r\n", 0), 0u);
    EXPECT_NE(WorkDir::read("p.err").find("IFDEF or IFNDEF without ENDIF."), std::string::npos);
    EXPECT_TRUE(WorkDir::exists("p.xsf"));
    EXPECT_FALSE(WorkDir::exists("p.obj"));
    EXPECT_FALSE(WorkDir::exists("mendle.ef"));
    EXPECT_EQ(
        queued(),
        (std::vector<std::string>{"Assembling \"p.asm\"...1 preprocessor error(s) foundGenerating error file..."}));
}

// Sixteen levels of macros that double: a source of 1 KB would expand to
// megabytes of junk and keep the assembler busy for minutes. The
// preprocessor stops the run at once, and its error file says where.
TEST_F(ExportTest, AMacroBlowUpEndsTheRunWithAClearError)
{
    std::string source;
    for (int i = 0; i < 15; ++i)
        source +=
            "#define M" + std::to_string(i) + " M" + std::to_string(i + 1) + "+1 M" + std::to_string(i + 1) + "+1\n";
    source += "#define M15 1\n";
    for (int i = 0; i < 60; ++i)
        source += "DB M0\n";
    WorkDir::write("p.asm", source);
    EXPECT_EQ(Tovan51PreprocessAndAssemble("p.asm", "", 0), -2001);
    EXPECT_NE(WorkDir::read("p.err").find("\r\n\"p.asm\" 21 M0 ,Memory Allocation Error.\r\n"), std::string::npos);
    EXPECT_FALSE(WorkDir::exists("p.obj"));
    EXPECT_FALSE(WorkDir::exists("p.hex"));
}

TEST_F(ExportTest, AssemblyErrorsGiveTheErrorFileAndNoModule)
{
    WorkDir::write("p.asm", TwoErrors);
    EXPECT_EQ(Tovan51PreprocessAndAssemble("p.asm", "", 1), 2);
    const auto lines = queued();
    EXPECT_EQ(lines.back(), "Assembling \"p.asm\"...2 error(s) found.Generating error file...");
    EXPECT_EQ(WorkDir::read("p.err").substr(0, 18), "2 errors found\r\n\r\n");
    EXPECT_FALSE(WorkDir::exists("p.obj"));
    EXPECT_FALSE(WorkDir::exists("p.hex"));
}

// Three sources, one with two errors: 2, and only that one keeps an
// error file.
TEST_F(ExportTest, AllAddsTheResultsAndEachSourceHasItsOwnErrorFile)
{
    WorkDir::write("a.asm", "NOP\nEND\n");
    WorkDir::write("b.asm", TwoErrors);
    WorkDir::write("c.asm", "x SEGMENT CODE\nRSEG x\nRET\nEND\n");
    WorkDir::write("a.err", "stale");
    EXPECT_EQ(Tovan51PreprocessAndAssembleAll({"a.asm", "b.asm", "c.asm"}, "", 1), 2);
    EXPECT_FALSE(WorkDir::exists("a.err"));
    EXPECT_TRUE(WorkDir::exists("b.err"));
    EXPECT_FALSE(WorkDir::exists("c.err"));
    EXPECT_TRUE(WorkDir::exists("a.hex"));
    EXPECT_TRUE(WorkDir::exists("c.obj"));
}

// A negative preprocessor code (a missing source) counts as one error
// rather than cancelling the errors of the other sources.
TEST_F(ExportTest, ANegativeCodeCountsAsOneErrorInTheSum)
{
    WorkDir::write("b.asm", TwoErrors);
    EXPECT_EQ(Tovan51PreprocessAndAssemble("missing.asm", "", 1), -2002);
    EXPECT_EQ(Tovan51PreprocessAndAssembleAll({"missing.asm", "b.asm"}, "", 1), 3);
}

TEST_F(ExportTest, AFailedCopyOfThePreprocessedFileIsAFailure)
{
    WorkDir::write("p.asm", "NOP\nEND\n");
    std::filesystem::create_directory("p.xsf");
    EXPECT_NE(Tovan51PreprocessAndAssemble("p.asm", "", 1), 0);
    EXPECT_EQ(status(), "Error : cannot write \"p.xsf\": Is a directory...\n");
    EXPECT_FALSE(WorkDir::exists("p.obj"));
    EXPECT_FALSE(WorkDir::exists("mendle.xsf"));
}

// A run the preprocessor ends early says why; its code is no count.
TEST_F(ExportTest, APreprocessorThatStopsSaysWhy)
{
    WorkDir::write("self.asm", "#include \"self.asm\"\nEND\n");
    EXPECT_EQ(Tovan51PreprocessAndAssemble("self.asm", "", 1), -2008);
    EXPECT_EQ(queued(), (std::vector<std::string>{"Assembling \"self.asm\"...preprocessing stopped: Maximum Include "
                                                  "Depth reached.Generating error file..."}));
    EXPECT_NE(WorkDir::read("self.err").find("Maximum Include Depth reached."), std::string::npos);
    EXPECT_EQ(Tovan51PreprocessAndAssembleAll({"self.asm"}, "", 1), 1);
}

// The preprocessor's files cannot be written: what could not is the
// source's error file, and no older copy is left.
TEST_F(ExportTest, APreprocessorThatCannotWriteItsFilesIsAFailure)
{
    WorkDir::write("p.asm", "NOP\nEND\n");
    ASSERT_EQ(Tovan51PreprocessAndAssemble("p.asm", "", 1), 0);
    std::filesystem::create_directory("mendle.lif");
    EXPECT_EQ(Tovan51PreprocessAndAssemble("p.asm", "", 1), -2016);
    EXPECT_EQ(queued().back(), "Assembling \"p.asm\"...the preprocessor cannot write its files\n"
                               "Error : cannot write \"mendle.lif\": Is a directory...\nGenerating error file...");
    EXPECT_NE(WorkDir::read("p.err").find("\"p.asm\"  ") , std::string::npos);
    EXPECT_NE(WorkDir::read("p.err").find("0    cannot write \"mendle.lif\": Is a directory\r\n"), std::string::npos)
        << WorkDir::read("p.err");
    for (const char *name : {"p.xsf", "p.lif", "mendle.xsf", "mendle.ef"})
        EXPECT_FALSE(WorkDir::exists(name)) << name;
    EXPECT_EQ(Tovan51PreprocessAndAssembleAll({"p.asm"}, "", 1), 1);
}

// A listing that cannot be written is an error of the run: said, counted,
// in the error file, and no object is written after it.
TEST_F(ExportTest, AListingThatCannotBeWrittenIsAnError)
{
    WorkDir::write("p.asm", "x SEGMENT CODE\nRSEG x\nRET\nEND\n");
    WorkDir::write("q.asm", TwoErrors);
    std::filesystem::create_directory("p.lst");
    std::filesystem::create_directory("q.lst");
    Tovan51GenerateFiles(1);
    EXPECT_EQ(Tovan51PreprocessAndAssemble("p.asm", "", 1), 1);
    EXPECT_EQ(queued().back(), "Assembling \"p.asm\"...1 error(s) found.Error : cannot write \"p.lst\": Is a "
                               "directory...\nGenerating error file...");
    EXPECT_EQ(WorkDir::read("p.err").rfind("1 error found\r\n", 0), 0u);
    EXPECT_NE(WorkDir::read("p.err").find("cannot write \"p.lst\""), std::string::npos);
    EXPECT_FALSE(WorkDir::exists("p.obj"));
    // With errors of its own the count is theirs and the listing's.
    EXPECT_EQ(Tovan51PreprocessAndAssemble("q.asm", "", 1), 3);
    EXPECT_EQ(WorkDir::read("q.err").rfind("3 errors found\r\n", 0), 0u);
    EXPECT_NE(WorkDir::read("q.err").find("cannot write \"q.lst\""), std::string::npos);
    Tovan51GenerateFiles(0);
}

// A module that cannot be written is reported, never "successful".
TEST_F(ExportTest, OutputsThatCannotBeCreatedFailTheAssembly)
{
    struct Case {
        const char *source;
        const char *blocked;
    };
    const Case cases[] = {
        {"x SEGMENT CODE\nRSEG x\nRET\nEND\n", "p.obj"},
        {"NOP\nEND\n", "p.obj"},
        {"NOP\nEND\n", "p.hex"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.source) + c.blocked);
        WorkDir::write("p.asm", c.source);
        std::filesystem::create_directory(c.blocked);
        EXPECT_EQ(Tovan51PreprocessAndAssemble("p.asm", "", 1), 1);
        const auto lines = queued();
        EXPECT_EQ(lines.back().find("successful"), std::string::npos) << lines.back();
        EXPECT_NE(lines.back().find("1 error(s) found.Error : cannot write \"" + std::string(c.blocked) +
                                    "\": Is a directory...\nGenerating error file..."),
                  std::string::npos)
            << lines.back();
        EXPECT_NE(WorkDir::read("p.err").find("\"p.asm\""), std::string::npos);
        EXPECT_EQ(std::filesystem::is_regular_file("p.obj"), false);
        std::filesystem::remove(c.blocked);
    }
}

TEST_F(ExportTest, AModuleNameOver255CharactersIsAFailure)
{
    std::filesystem::create_directory("d");
    const std::string source = "d/" + std::string(250, 'n') + ".asm";
    WorkDir::write(source, "x SEGMENT CODE\nRSEG x\nRET\nEND\n");
    EXPECT_EQ(Tovan51PreprocessAndAssemble(source, "", 1), 1);
    EXPECT_NE(queued().back().find("longer than 255 characters"), std::string::npos);
    const std::string shorter = "d/" + std::string(249, 'n') + ".asm";
    WorkDir::write(shorter, "x SEGMENT CODE\nRSEG x\nRET\nEND\n");
    EXPECT_EQ(Tovan51PreprocessAndAssemble(shorter, "", 1), 0);
    EXPECT_TRUE(WorkDir::exists("d/" + std::string(249, 'n') + ".obj"));
}

// The debug records name the source files; one whose path does not fit
// the record leaves no module behind either.
TEST_F(ExportTest, ASourceFileNameOver255CharactersFailsADebugModule)
{
    const std::string folder(200, 'f'), name = std::string(100, 'i') + ".inc";
    std::filesystem::create_directory(folder);
    WorkDir::write(folder + "/" + name, "NOP\n");
    WorkDir::write("p.asm", "#include <" + name + ">\nEND\n");
    Tovan51GenerateDebugInfo(1);
    EXPECT_EQ(Tovan51PreprocessAndAssemble("p.asm", folder + "/", 1), 1);
    EXPECT_NE(queued().back().find("a source file name of \"p.xsf\" is longer than 255 characters"), std::string::npos);
    EXPECT_FALSE(WorkDir::exists("p.obj"));
    Tovan51GenerateDebugInfo(0);
    EXPECT_EQ(Tovan51PreprocessAndAssemble("p.asm", folder + "/", 1), 0);
}

// Code placed twice in a wholly absolute program cannot go into one hex
// file: the second placement is an error of its line.
TEST_F(ExportTest, OverlappingAbsoluteCodeIsAnError)
{
    WorkDir::write("p.asm", "CSEG AT 0\nLJMP 100h\nCSEG AT 2\nNOP\nEND\n");
    EXPECT_EQ(Tovan51PreprocessAndAssemble("p.asm", "", 1), 1);
    EXPECT_EQ(WorkDir::read("p.err"),
              "1 error found\r\n\r\n\"p.asm\"" + std::string(44, ' ') +
                  "       4    Code overlaps code placed before\r\n");
    EXPECT_FALSE(WorkDir::exists("p.hex"));
    EXPECT_FALSE(WorkDir::exists("p.obj"));
}

// A double quote or a line break cannot stand in the quoted file forms.
TEST_F(ExportTest, PathsThatCannotBeQuotedAreRefused)
{
    for (const std::string name : {"a\"b.asm", "a\nb.asm"}) {
        WorkDir::write(name, "NOP\nNOP\nEND\n");
        EXPECT_EQ(Tovan51PreprocessAndAssemble(name, "", 1), 1);
        EXPECT_NE(status().find("double quote or a line break"), std::string::npos);
        EXPECT_EQ(Tovan51Assemble(name), 1);
        EXPECT_NE(status().find("double quote or a line break"), std::string::npos);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1);
        std::filesystem::remove(name);
    }
}

// The scanner gives up on a token longer than its buffer (the preprocessor
// refuses such a line, so the expanded source is written here): no module,
// no listing, and the reason in the error file.
TEST_F(ExportTest, AFatalScannerConditionWritesOnlyTheErrorFile)
{
    Tovan51GenerateFiles(3);
    WorkDir::write("p.xsf", "NOP\nDB \"" + std::string(600, 's') + "\"\nEND\n");
    WorkDir::write("p.lif", "\"#p.asm\"\n1     1\n2     2\n3     3\n");
    EXPECT_GE(Tovan51Assemble("p.xsf"), 1);
    EXPECT_FALSE(WorkDir::exists("p.obj"));
    EXPECT_FALSE(WorkDir::exists("p.hex"));
    EXPECT_FALSE(WorkDir::exists("p.lst"));
    EXPECT_NE(WorkDir::read("p.err").find("\"p.asm\"" + std::string(44, ' ') + "       0    L0029"), std::string::npos);
}

TEST_F(ExportTest, TheDebugFlagAddsScopeAndLineRecords)
{
    WorkDir::write("p.asm", "x SEGMENT CODE\nRSEG x\nNOP\nRET\nEND\n");
    for (int debug : {0, 1}) {
        Tovan51GenerateDebugInfo(debug);
        EXPECT_EQ(Tovan51PreprocessAndAssemble("p.asm", "", 1), 0);
        const auto types = objectRecordTypes("p.obj");
        EXPECT_EQ(std::count(types.begin(), types.end(), omf51::ScopeDefinition), debug ? 2 : 0);
        EXPECT_EQ(std::count(types.begin(), types.end(), omf51::DebugItems), debug ? 1 : 0);
    }
}

// The report is appended to a listing only.
TEST_F(ExportTest, FileFlagsChooseTheListingAndTheReport)
{
    WorkDir::write("p.asm", "NOP\nEND\n");
    const std::pair<unsigned, const char *> cases[] = {{0, nullptr}, {2, nullptr}, {1, "listing"}, {3, "report"}};
    for (const auto &[flags, expected] : cases) {
        std::filesystem::remove("p.lst");
        Tovan51GenerateFiles(flags);
        EXPECT_EQ(Tovan51PreprocessAndAssemble("p.asm", "", 1), 0);
        const std::string listing = WorkDir::read("p.lst");
        EXPECT_EQ(listing != "<missing>", expected != nullptr) << flags;
        EXPECT_EQ(listing.find("*** Symbols ***") != std::string::npos, expected && std::string(expected) == "report")
            << flags;
    }
}
