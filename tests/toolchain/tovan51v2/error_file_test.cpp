// The error file in its two forms.

#include "error_file.h"

#include <gtest/gtest.h>

using namespace tovan51v2;

namespace {

LineRecord record(int kind, int line, std::uint32_t mask)
{
    LineRecord r;
    r.kind = kind;
    r.line = line;
    r.errorMask = mask;
    return r;
}

}  // namespace

TEST(RasmErrorFile, FirstFormNamesTheExpandedSource)
{
    const LineList lines = {record(2, 3, E_SYNTAX), record(KIND_LABEL, 4, 0), record(1, 6, E_RANGE | E_TYPES),
                            record(KIND_RELOCATION + REL_WORD, 6, E_SEGMENT), record(200, 9, 0)};
    EXPECT_EQ(AsmErrorText(lines, "p.xsf", 3),
              "3 errors found\n\n"
              "\"p.xsf\"           4    Syntax error\n"
              "\"p.xsf\"           7    Operand(s) out of range, Incorrect operand types\n"
              "\"p.xsf\"           7    Incorrect segment\n"
              "line :\t10  ***** Error   Internal Error\n"
              "\n\n total oplines :\t5\n");
    EXPECT_EQ(AsmErrorText({record(1, 0, E_SYNTAX)}, "p.xsf", 1).substr(0, 15), "1 error found\n\n");
}

// One error in line 12 of src/p1.asm: the quoted path, 39 blanks, 12 in
// eight columns, a blank, then three blanks and the message.
TEST(RasmErrorFile, RewriteNamesTheSourceFileAndLine)
{
    LineInfo info = LineInfo::fromText("\"#src/p1.asm\"\n1     11\n2     12\n");
    const std::string first = AsmErrorText({record(1, 1, E_RANGE | E_TYPES)}, "p.xsf", 1);
    EXPECT_EQ(RemapAsmErrorText(first, &info),
              "1 error found\n\n\"src/p1.asm\"" + std::string(39, ' ') +
                  "      12    Operand(s) out of range, Incorrect operand types\n");
}

TEST(RasmErrorFile, RewriteFallbacks)
{
    const std::string longName(48, 'n');
    LineInfo info = LineInfo::fromText("\"#" + longName + "\"\n1     7\n");
    const std::string first = AsmErrorText({record(1, 0, E_SYNTAX), record(1, 5, E_SYNTAX)}, "p.xsf", 2);
    // A long name takes no padding; a line the information lacks goes to
    // line 0 of the first file.
    EXPECT_EQ(RemapAsmErrorText(first, &info),
              "2 errors found\n\n\"" + longName + "\"        7    Syntax error\n\"" + longName +
                  "\"        0    Syntax error\n");
    // Without line information the names and lines stay.
    EXPECT_EQ(RemapAsmErrorText(first, nullptr),
              "2 errors found\n\n\"p.xsf\"" + std::string(44, ' ') + "       1    Syntax error\n\"p.xsf\"" +
                  std::string(44, ' ') + "       6    Syntax error\n");
}

TEST(RasmErrorFile, FinalLineColumns)
{
    EXPECT_EQ(FinalErrorLine(std::string(47, 'a'), 3, "   m"), "\"" + std::string(47, 'a') + "\"  " + "       3    m");
    EXPECT_EQ(FinalErrorLine(std::string(48, 'a'), 3, "   m"), "\"" + std::string(48, 'a') + "\" " + "       3    m");
}
