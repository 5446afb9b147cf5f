/*
 * Tests the rewriting of the absolute assembler's error list into lines of quoted file name, line
 * number and message, parted by tabs. One test gives the converter text directly, and the other
 * assembles a faulty source and converts the error file that results.
 */
#include "plover51/shell/error_file.h"

#include "tests/support/scratch_dir.h"
#include "toolchain/tovan51/tovan51.h"

#include <gtest/gtest.h>

using namespace plover51;
using suite_test::ScratchDir;

TEST(ConvertErrorFile, RewritesEachErrorAsOneQuotedLine)
{
    struct Case {
        const char *name;
        const char *in;
        std::optional<std::string> out;
    };
    // The count line and the blank line after it form the header: without both there is no result,
    // and with both but no errors the result is empty. A line holding only a message takes file
    // and line number from the error before it, so "Illegal Label" after m.asm 3 is also given
    // m.asm 3. With no error before it, it gets an empty name and 0.
    const Case cases[] = {
        {"empty file", "", std::nullopt},
        {"one line", "0 error(s) encountered\r\n", std::nullopt},
        {"header only", "0 error(s) encountered\r\n\r\n", ""},
        {"two errors",
         "2 error(s) encountered\r\n\r\nm.asm\t4\tIllegal Operand\r\n\r\nin c.inc\t12\tIllegal Op Code\r\n",
         "\"m.asm\"\t4\tIllegal Operand\n\"in c.inc\"\t12\tIllegal Op Code\n"},
        {"blanks around the line number", "h\n\nm.asm\t  7 \t Operand Expected\n", "\"m.asm\"\t7\tOperand Expected\n"},
        {"second error of a line", "h\n\nm.asm\t3\tDuplicate Label\nIllegal Label\nm.asm\t5\tIllegal Op Code\n",
         "\"m.asm\"\t3\tDuplicate Label\n\"m.asm\"\t3\tIllegal Label\n\"m.asm\"\t5\tIllegal Op Code\n"},
        {"continuation before any error", "h\n\nIllegal Label\n", "\"\"\t0\tIllegal Label\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(convertAbsoluteErrorText(c.in), c.out) << c.name;
}

TEST(ConvertErrorFile, ConvertsTheAbsoluteAssemblersErrorFileIntoTheCurrentFolder)
{
    ScratchDir scratch;
    scratch.enter();
    ScratchDir::writeFile("prog.asm", "\tnop\n1x: nop\n1x: nop\n\tmov a,#FFh\n#include part.inc\n");
    ScratchDir::writeFile("part.inc", "\tnop\n\tbogus a\n");
    EXPECT_EQ(Tovan51v1Assemble(0, "prog.asm", nullptr), 5);

    const std::optional<std::string> name = ConvertErrorFile("prog.err");
    ASSERT_EQ(name, std::string(ConvertedErrorFileName));
    // The file has CR LF line ends, while the converted text in the test above has plain LF.
    EXPECT_EQ(suite_test::fileBytes(scratch / "~tmp.err"),
              "\"prog.asm\"\t2\tIllegal Label\r\n"
              "\"prog.asm\"\t3\tDuplicate Label\r\n"
              "\"prog.asm\"\t3\tIllegal Label\r\n"
              "\"prog.asm\"\t4\tUnresolved Operand(s)\r\n"
              "\"part.inc\"\t2\tIllegal Op Code\r\n");
    EXPECT_EQ(ConvertErrorFile("missing.err"), std::nullopt);
}
