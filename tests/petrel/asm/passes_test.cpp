// Runs: slices, includes, conditionals, Stop, and the statements' own
// rules across both passes.

#include "assembler_fixture.h"
#include "program_generator.h"

#include <climits>
#include <sys/stat.h>

namespace petrel::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Lines = std::vector<std::string>;

// About 12 000 lines: a generated program, then includes (one of them
// nested, one ending in END), conditionals and a few errors.
std::string bigProgram(const ScratchFolder &dir)
{
    // PART is used after the nested include, so the test also shows that reading resumes in the
    // outer file once the inner one has ended.
    dir.write("part.inc", "PART: MOV A,#1\n INCLUDE deeper.inc\n MOV R0,#LOW(PART)\n");
    // END closes just the file it stands in, so the line after it stays unread. Were it read as a
    // statement, it would disturb the count of two errors that the test expects.
    dir.write("deeper.inc", "DEEP: INC A\n SJMP DEEP\n END\n NOT ASSEMBLED\n");
    dir.write("tail.inc", " RR A\n");
    tovan51::testing::GeneratorOptions options;
    options.dialect = tovan51::testing::Dialect::Petrel;
    options.statements = 8000;
    options.commentEvery = 2;
    options.gaps = false;
    const std::string body = tovan51::testing::generateProgram(7, options).ours;
    // UNDEFINED and DB 300 supply the two errors. LAST is defined further down, so IF LAST-LAST
    // meets a forward reference in pass 1; the difference is 0 whatever the value, and DB 1 is
    // left out in both passes.
    return body + "\tINCLUDE part.inc\n IF 0\n NOP\n ELSE\n INC R7\n ENDIF\n MOV A,UNDEFINED\n $tail.inc\n" +
        " DB 300\n IF LAST-LAST\n DB 1\n ENDIF\nLAST: DW LAST\n END\n";
}

TEST_F(AssemblerTest, SlicesAndOneGoGiveTheSameOutputs)
{
    const std::string source = bigProgram(dir);
    ASSERT_GE(std::count(source.begin(), source.end(), '\n'), 12000);
    dir.write("prog.a51", source);

    // A slice of INT_MAX is not cut short by its size, so this step count is the base that the
    // idle run's count is compared with.
    const int oneGoSteps = run("prog.a51", INT_MAX);
    const Outputs oneGo = outputs();
    EXPECT_EQ(assembler.GetErrorCount(), 2) << ::testing::PrintToString(messages());
    const int idleSteps = run("prog.a51");
    EXPECT_GE(idleSteps, oneGoSteps + 4);  // three or more slices per pass
    EXPECT_EQ(outputs(), oneGo);
    // With slices as short as 7 the run pauses at very many points, and what the assembler holds
    // between steps must survive each pause.
    run("prog.a51", 7);
    EXPECT_EQ(outputs(), oneGo);
    EXPECT_EQ(oneGo.lines.back(), "Done - 2 error(s), 0 warning(s)");
}

// Names are found without regard to case (A.INC opens a.inc), quoted or not, and by full path. A
// file may be included again once it has ended, but not from within itself.
TEST_F(AssemblerTest, IncludedFiles)
{
    dir.write("a.inc", "A: NOP\n");
    dir.write("b.inc", " INC A\n END\n DEC A\n");
    dir.write("sub/c.inc", " MOV A,UNDEFINED\n");
    dir.write("self.inc", " NOP\n INCLUDE self.inc\n RET\n");
    assemble(" INCLUDE A.INC\n #INCLUDE \"b.inc\" ; quoted\n $a.inc\n INCLUDE " + dir.file("sub/c.inc") +
             "\n INCLUDE missing.inc\n INCLUDE self.inc\n SWAP A\n");
    // In order: NOP from a.inc, INC A from b.inc (its END keeps DEC A out), NOP from a.inc again,
    // MOV A with address 0 for the undefined symbol, then NOP and RET around the refused include
    // of self.inc, and SWAP A. The last 0 is untouched memory.
    EXPECT_EQ(code(0, 9), (Bytes{0x00, 0x04, 0x00, 0xE5, 0x00, 0x00, 0x22, 0xC4, 0x00}));
    // The undefined symbol comes last although its file is included before missing.inc: it is
    // reported in pass 2, when forward references are settled, while the other three come from
    // pass 1.
    EXPECT_EQ(messages(),
              (Lines{
                  "Error: a.inc (1):  Label/Symbol: A has already been declared.",
                  "Error: prog.a51 (5): Unable to open include file: missing.inc",
                  "Error: self.inc (2): Unable to open include file: self.inc",
                  "Error: sub/c.inc (1):  Undefined symbol/label: UNDEFINED",
              }));
    // A file is listed once, at its first mention, and one that could not be opened still takes a
    // place. The file numbers of the code cells index this list, so b.inc is number 2.
    EXPECT_EQ(session->GetSourceFiles(),
              (Lines{dir.file("prog.a51"), dir.file("a.inc"), dir.file("b.inc"), dir.file("sub/c.inc"),
                     dir.file("missing.inc"), dir.file("self.inc")}));
    // Each byte knows its file and line (0-based).
    const CodeCell increment = session->GetCodeCell(1);
    EXPECT_EQ(std::make_pair(increment.file, increment.line), std::make_pair(2, 0));
    const CodeCell swap = session->GetCodeCell(7);
    EXPECT_EQ(std::make_pair(swap.file, swap.line), std::make_pair(0, 6));
}

TEST_F(AssemblerTest, StopInsideAnIncludeLeavesNothingForTheNextRun)
{
    std::string include;
    for (int i = 0; i < 100; ++i)
        include += " NOP\n";
    dir.write("long.inc", include);
    dir.write("prog.a51", "X EQU 1\n INCLUDE long.inc\n RET\n");
    dir.write("other.a51", " MOV A,UNDEFINED\n");
    assembler.Start(dir.file("prog.a51"), switches);
    // Ten is far fewer than the 100 lines of long.inc, so the run is stopped in pass 1 with the
    // include still open.
    assembler.Step(10);
    assembler.Finish();
    EXPECT_FALSE(assembler.IsRunning());
    EXPECT_EQ(output.lines.back(), "Done - 0 error(s), 0 warning(s)");
    // Every file closed: the symbols so far in place, nothing half-written.
    EXPECT_EQ(dir.names(), (Lines{"long.inc", "other.a51", "prog.LNK", "prog.SYM", "prog.a51"}));
    EXPECT_EQ(dir.read("prog.SYM"), "X              1\r\n");

    // An include left open, or a source list not emptied, would show up here as a wrong file name,
    // an extra entry or stray code bytes.
    run("other.a51");
    EXPECT_EQ(messages(), Lines{"Error: other.a51 (1):  Undefined symbol/label: UNDEFINED"});
    EXPECT_EQ(session->GetSourceFiles(), Lines{dir.file("other.a51")});
    EXPECT_EQ(code(0, 3), (Bytes{0xE5, 0x00, 0x00}));
}

TEST_F(AssemblerTest, StopDuringPass1ReportsTheCountsSoFar)
{
    dir.write("prog.a51", " ADD A,#300\n NOP\n NOP\n NOP\n");
    // Two of the four lines are taken, so the stop falls before "Pass 1 complete", and that line
    // is missing from the output. The error for 300 is already counted in pass 1.
    assembler.Start(dir.file("prog.a51"), switches);
    assembler.Step(2);
    assembler.Finish();
    // These are the raw output lines, with the full path that messages() leaves out.
    EXPECT_EQ(output.lines,
              (Lines{"Assembling " + dir.file("prog.a51"),
                     "Error: " + dir.file("prog.a51") + " (1): Data is to large to fit in a single byte.", "",
                     "Done - 1 error(s), 0 warning(s)"}));
    EXPECT_EQ(dir.names(), (Lines{"prog.LNK", "prog.SYM", "prog.a51"}));
    EXPECT_EQ(assembler.GetErrorCount(), 1);
}

// The length of code sets how many bytes are compared from address 0, so a trailing 0 also checks
// that nothing more was assembled there, unless a NOP stands at that place. Empty messages demand
// a silent run.
struct ConditionalCase {
    const char *source;
    Bytes code;
    Lines messages;
};

class Conditionals : public AssemblerTest, public ::testing::WithParamInterface<ConditionalCase> {};

TEST_P(Conditionals, Code)
{
    assemble(GetParam().source);
    EXPECT_EQ(code(0, static_cast<int>(GetParam().code.size())), GetParam().code) << GetParam().source;
    EXPECT_EQ(messages(), GetParam().messages) << GetParam().source;
}

const ConditionalCase kConditionals[] = {
    {" IF 1\n INC A\n ELSE\n DEC A\n ENDIF\n NOP\n", {0x04, 0x00}, {}},
    {" IF 0\n INC A\n ELSE\n DEC A\n ENDIF\n NOP\n", {0x14, 0x00}, {}},
    // No nesting: the first ENDIF ends the skip.
    {" IF 0\n INC A\n IF 1\n INC R0\n ENDIF\n DEC A\n ENDIF\n NOP\n", {0x14, 0x00}, {}},
    {" IF 0\n INC A\nHERE: else\n DEC A\n ENDIF\n", {0x14}, {}},
    {" IF X\n INC A\n ENDIF\nX EQU 0\n", {0x00}, {}},
    {" IF 0\n INC A\n", {0x00}, {"Error: prog.a51 (3):  IF with no ENDIF encountered."}},
    {" IF 1\n INC A\n ELSE\n DEC A\n", {0x04, 0x00}, {"Error: prog.a51 (5):  IF with no ENDIF encountered."}},
};

INSTANTIATE_TEST_SUITE_P(Passes, Conditionals, ::testing::ValuesIn(kConditionals));

TEST_F(AssemblerTest, StatementRules)
{
    // NAME, PUBLIC and an EQU without a name give neither code nor a message. The statement behind
    // a faulty label is still assembled: the NOP of 1L fills address 3, so HERE is 4 and DB HERE
    // stores 04 at address 4.
    assemble(" NOP;a comment right after the word\n NAME prog\n PUBLIC x\n EQU 5\n"
             "L1: L2: INC A\nL1: NOP\nX EQU 1\nX EQU 2\nX SET 3\n1L: NOP\n1S EQU 5\nHERE EQU $\n DB HERE\n"
             " ORG 10H\n NOP\n ORG 5\n MOV A,#X\n");
    // The final 01 is X: the refused EQU 2 and SET 3 left the first value standing.
    EXPECT_EQ(code(0, 7), (Bytes{0x00, 0x04, 0x00, 0x00, 0x04, 0x74, 0x01}));
    EXPECT_EQ(code(0x10, 1), Bytes{0x00});
    // A second definition of X gives two messages, the first with a line end of its own. ORG 5 is
    // reported after code at 10H, yet the MOV still lands at 5 and 6.
    EXPECT_EQ(messages(),
              (Lines{
                  "Error: prog.a51 (6):  Label/Symbol: L1 has already been declared.",
                  "Error: prog.a51 (8):  Duplicate label/symbol X\r\n",
                  "Error: prog.a51 (8):  Symbol already defined -> X",
                  "Error: prog.a51 (9):  Duplicate label/symbol X\r\n",
                  "Error: prog.a51 (9):  Symbol already defined -> X",
                  "Error: prog.a51 (10):  Label: 1L: NOP can not begin with a numeric character.",
                  "Error: prog.a51 (11):  Symbol: 1S EQU 5 can not begin with a numeric character.",
                  "Error: prog.a51 (16):  ORG caused an overlap of code.",
              }));
    // The counter holds the address of the last statement assembled, the two-byte MOV at 5, and
    // not the address after it.
    EXPECT_EQ(assembler.GetLocationCounter(), 5);
}

// The value -1 stands for no code, both before the first run and after an empty one, so a run must
// not keep the 21H of the run before.
TEST_F(AssemblerTest, TheLocationCounterTellsWhetherCodeWasAssembled)
{
    EXPECT_EQ(assembler.GetLocationCounter(), -1);
    assemble(" ORG 20H\n NOP\n NOP\n");
    EXPECT_EQ(assembler.GetLocationCounter(), 0x21);
    assemble("");
    EXPECT_EQ(assembler.GetLocationCounter(), -1);
}

TEST_F(AssemblerTest, CodeBeyondFFFFHIsReportedOnce)
{
    // MOV fills FFFEH and FFFFH. INC A is the first statement past the end and is reported; DB,
    // also past it, adds no second message.
    assemble(" ORG 0FFFEH\n MOV A,#1\n INC A\n DB 1,2\n");
    EXPECT_EQ(code(0xFFFE, 2), (Bytes{0x74, 0x01}));
    // A counter that wrapped round would have stored the 04 of INC A here.
    EXPECT_EQ(code(0, 1), Bytes{0});
    EXPECT_EQ(messages(), Lines{"Error: prog.a51 (3):  Program counter outside memory boundry."});
    // The checksum makes the bytes add up to 0 modulo 256: 02+FF+FE+00+74+01 ends in 74H, and
    // 100H-74H is 8CH.
    EXPECT_EQ(dir.read("prog.HEX"), ":02FFFE0074018C\r\n:00000001FF\r\n");
}

TEST_F(AssemblerTest, ASourceThatCannotBeReadGivesAnEmptyRun)
{
    ::mkfifo(dir.file("fifo.a51").c_str(), 0600);
    // Opening a FIFO for reading normally waits for a writer, and a folder can be opened on Linux
    // but not read as a file, so a plain attempt to open the source would not settle either case.
    std::filesystem::create_directory(dir.path() / "folder.a51");
    for (const char *name : {"missing.a51", "fifo.a51", "folder.a51"}) {
        run(name);
        const std::string path = dir.file(name);
        // The failure is said once although both passes run, and it comes before the "Assembling"
        // line.
        EXPECT_EQ(
            output.lines,
            (Lines{"Error: " + path + " (1): Unable to open include file: " + path, "Assembling " + path,
                   "Pass 1 complete", "Pass 2 complete", "Ending address: 0", "", "Done - 1 error(s), 0 warning(s)"}));
        EXPECT_EQ(assembler.GetLocationCounter(), -1);
    }
}

// BREAK assembles to LCALL (12H) with the address of the label break, here 0200H, and sets a
// breakpoint on its own address.
TEST_F(AssemblerTest, BreakCallsTheMonitor)
{
    assemble(" ORG 100H\n BREAK\n ORG 200H\nbreak: RET\n");
    EXPECT_EQ(code(0x100, 3), (Bytes{0x12, 0x02, 0x00}));
    EXPECT_TRUE(session->Cpu().IsBreakpoint(0x100));
    EXPECT_TRUE(session->UsesMonitorBreak());
    EXPECT_EQ(messages(), Lines{});

    // Without that label the call goes to 0 and an error is given. The breakpoint at 100H belonged
    // to the previous run and must be gone.
    assemble(" NOP\n BREAK\n");
    EXPECT_EQ(code(1, 3), (Bytes{0x12, 0x00, 0x00}));
    EXPECT_FALSE(session->Cpu().IsBreakpoint(0x100));
    EXPECT_EQ(messages(), Lines{"Error: prog.a51 (2):  Monitor source code not present."});

    assemble(" NOP\n");
    EXPECT_FALSE(session->UsesMonitorBreak());
}

// Any line end reads as one line end; a long line stays one line.
TEST_F(AssemblerTest, LineEnds)
{
    const std::string longComment = "; " + std::string(400, 'x');
    for (const char *end : {"\n", "\r\n", "\r"}) {
        assemble(std::string(" NOP") + end + longComment + end + end + " INC A" + end + " DEC A");
        EXPECT_EQ(code(0, 3), (Bytes{0x00, 0x04, 0x14}));
        EXPECT_EQ(session->GetCodeCell(1).line, 3);
        EXPECT_EQ(session->GetCodeCell(2).line, 4);
        EXPECT_EQ(messages(), Lines{});
    }
}

}  // namespace
}  // namespace petrel::testing
