// Code loading, the code cells, the source-file list and external RAM.
#include "program.h"

namespace petrel::testing {
namespace {

using PetrelSimCode = SessionTest;

// A fresh session has line, file and highest address at 0, not at the -1 that ClearCode sets, so
// code that tests for -1 to find empty cells needs a ClearCode first.
TEST_F(PetrelSimCode, ANewSessionHoldsZeroedCellsAndIsNotStarted)
{
    const CodeCell cell = sim.GetCodeCell(0x1234);
    EXPECT_EQ(cell.code, 0);
    EXPECT_EQ(cell.line, 0);
    EXPECT_EQ(cell.file, 0);
    EXPECT_EQ(cell.count, 0u);
    EXPECT_EQ(sim.GetHighestCodeAddress(), 0);
    EXPECT_TRUE(sim.GetSourceFiles().empty());
    EXPECT_FALSE(sim.IsStarted());
    EXPECT_FALSE(sim.IsRunning());
    EXPECT_EQ(sim.ReadXram(0xFFFF), 0);
    EXPECT_EQ(sim.Cpu().state().direct[core51::SP], 0x07);
}

TEST_F(PetrelSimCode, StoreCodeFillsACellAndRaisesTheHighestAddressOnly)
{
    sim.ClearCode();
    // The value -1 means that no code is stored; 0 would be the answer for a single byte at
    // address 0.
    EXPECT_EQ(sim.GetHighestCodeAddress(), -1);
    EXPECT_EQ(sim.GetCodeCell(0x10).line, -1);
    EXPECT_EQ(sim.GetCodeCell(0x10).file, -1);

    // The higher address is stored first, so the second store shows that the maximum does not fall
    // back to 0x100.
    ASSERT_TRUE(sim.StoreCode(0x200, 0x74, 7, 1));
    ASSERT_TRUE(sim.StoreCode(0x100, 0x22, 3, 0));
    EXPECT_EQ(sim.GetHighestCodeAddress(), 0x200);
    const CodeCell cell = sim.GetCodeCell(0x200);
    EXPECT_EQ(cell.code, 0x74);
    EXPECT_EQ(cell.line, 7);
    EXPECT_EQ(cell.file, 1);
    EXPECT_EQ(sim.ReadCode(0x100), 0x22);
    EXPECT_EQ(sim.GetFileIndexAt(0x100), 0);
}

TEST_F(PetrelSimCode, ClearCodeEmptiesEveryCellStoredOrCountedBefore)
{
    // Empty covers all four fields: a cell with its byte cleared but an old line or count left
    // would still mislead the line search or the execution counts.
    const auto isEmpty = [this](int address) {
        const CodeCell cell = sim.GetCodeCell(address);
        return cell.code == 0 && cell.line == -1 && cell.file == -1 && cell.count == 0;
    };
    // Stored before the first clear, then a program run so that it counts.
    ASSERT_TRUE(sim.StoreCode(0x8000, 0x74, 5, 2));
    // assemble calls ClearCode itself, which must also remove the byte at 0x8000 that was stored
    // before any clear.
    assemble(sim, SourceFile{"/p/main.a51", {{"        NOP", {0x00}}, {"        SJMP $", {0x80, 0xFE}}}});
    EXPECT_TRUE(isEmpty(0x8000));
    sim.Start();
    // Two steps execute the NOP at 0 and the SJMP at 1, so cells with a count are among those
    // cleared below.
    sim.StepInto();
    sim.StepInto();
    EXPECT_EQ(sim.GetCodeCell(0).count, 1u);
    EXPECT_EQ(sim.GetCodeCell(1).line, 1);
    ASSERT_TRUE(sim.StoreCode(0xFFFF, 0x22, 7, 0));

    sim.ClearCode();
    // The addresses take in two executed cells, an operand byte, a cell already cleared once and
    // the very top of memory.
    for (int address : {0, 1, 2, 0x8000, 0xFFFF})
        EXPECT_TRUE(isEmpty(address)) << address;
    EXPECT_EQ(sim.FindLineAddress(0, 1), -1);
    EXPECT_EQ(sim.ReadCode(1), 0);
}

TEST_F(PetrelSimCode, StoreCodeRefusesAddressesOutsideTheCodeMemory)
{
    sim.ClearCode();
    ASSERT_TRUE(sim.StoreCode(0xFFFF, 0x11, 1, 0));
    // Cut to 16 bits, 0x10000 would land on 0 and -1 on 0xFFFF. The reads at the end show that
    // neither cell was overwritten, and the highest address does not move either.
    for (int address : {0x10000, 0x12345, -1}) {
        EXPECT_FALSE(sim.StoreCode(address, 0x55, 2, 0)) << address;
        EXPECT_EQ(sim.GetHighestCodeAddress(), 0xFFFF);
    }
    EXPECT_EQ(sim.ReadCode(0xFFFF), 0x11);
    EXPECT_EQ(sim.ReadCode(0), 0x00);
}

TEST_F(PetrelSimCode, CellsOutsideTheCodeMemoryReadAsEmpty)
{
    sim.StoreCode(0, 0x74, 4, 0);
    for (int address : {0x10000, -1}) {
        const CodeCell cell = sim.GetCodeCell(address);
        EXPECT_EQ(cell.code, 0);
        EXPECT_EQ(cell.line, -1);
        EXPECT_EQ(cell.file, -1);
        EXPECT_EQ(cell.count, 0u);
    }
    // Past the top of memory the program counter names no source file.
    assemble(sim, SourceFile{"/p/main.a51", {{"        NOP", {0x00}}}});
    // The counter is written straight into the CPU state, to a value one past the last address.
    sim.Cpu().state().pc = 0x10000;
    EXPECT_EQ(sim.GetPCFileName(), "");
    // The line is 0 here, while an address inside memory that holds no code gives -1; an empty
    // file name is the sign common to both.
    EXPECT_EQ(sim.GetPCLine(), 0);
}

TEST_F(PetrelSimCode, SourceFilesAreFoundWithoutRegardToCase)
{
    // Adding a known path in another case returns its existing index, so the list stays at two
    // entries. After a clear the numbering starts at 0 again.
    EXPECT_EQ(sim.AddSourceFile("/work/Main.a51"), 0);
    EXPECT_EQ(sim.AddSourceFile("/work/inc/Defs.inc"), 1);
    EXPECT_EQ(sim.AddSourceFile("/WORK/MAIN.A51"), 0);
    EXPECT_EQ(sim.FindSourceFile("/work/inc/defs.INC"), 1);
    EXPECT_EQ(sim.FindSourceFile("/work/other.a51"), -1);
    EXPECT_EQ(sim.GetSourceFiles().size(), 2u);
    sim.ClearSourceFiles();
    EXPECT_EQ(sim.FindSourceFile("/work/Main.a51"), -1);
    EXPECT_EQ(sim.AddSourceFile("/work/inc/Defs.inc"), 0);
}

TEST_F(PetrelSimCode, TheProgramCounterNamesItsFileAndLine)
{
    // The second file continues where the first ends: MOV A,#1 takes 0x10 and 0x11, so INC A is at
    // 0x12. Line numbers start at 0 in each file.
    assemble(sim,
             {SourceFile{"/p/main.a51", {{"        ORG 10H", {}, 0x10}, {"        MOV A,#1", {0x74, 0x01}}}},
              SourceFile{"/p/defs.inc", {{"; defs", {}}, {"        INC A", {0x04}}}}});
    // 0x11 is the operand byte of the MOV, and it names the same line as the opcode, because every
    // stored byte carries its line and file.
    sim.SetPC(0x11);
    EXPECT_EQ(sim.GetPCFileName(), "/p/main.a51");
    EXPECT_EQ(sim.GetPCLine(), 1);
    sim.SetPC(0x12);
    EXPECT_EQ(sim.GetPCFileName(), "/p/defs.inc");
    EXPECT_EQ(sim.GetPCLine(), 1);
    sim.SetPC(0x40);  // no code
    EXPECT_EQ(sim.GetPCFileName(), "");
    EXPECT_EQ(sim.GetPCLine(), -1);
}

// Code placed above the last statement's address (an ORG back down at the
// end of the source) is found too.
TEST_F(PetrelSimCode, FindLineAddressScansUpToTheHighestCodeAddress)
{
    // The last line stored sits at 0 while the table is at 0x100, so a search that stopped at the
    // last stored address would miss the table.
    const SourceFile source{"/p/main.a51",
                            {{"        ORG 100H", {}, 0x100},
                             {"table:  DB 1,2,3", {0x01, 0x02, 0x03}},
                             {"        ORG 0", {}, 0},
                             {"start:  SJMP start", {0x80, 0xFE}}}};
    assemble(sim, source);
    // The table has three bytes on one line; the result is the address of the first. A line
    // without bytes, such as ORG 0, gives -1, as does a file index that has no code.
    EXPECT_EQ(sim.FindLineAddress(0, lineOf(source, "table:")), 0x100);
    EXPECT_EQ(sim.FindLineAddress(0, lineOf(source, "start:")), 0);
    EXPECT_EQ(sim.FindLineAddress(0, lineOf(source, "        ORG 0")), -1);
    EXPECT_EQ(sim.FindLineAddress(1, lineOf(source, "table:")), -1);
    sim.ClearCode();
    EXPECT_EQ(sim.FindLineAddress(0, lineOf(source, "start:")), -1);
}

TEST_F(PetrelSimCode, ExternalRamHoldsSixtyFourKilobytes)
{
    sim.WriteXram(0, 0x12);
    sim.WriteXram(0xFFFF, 0x34);
    // Outside 0 to 0xFFFF a write is ignored and a read gives 0. Wrapped addresses would have put
    // 0x56 into the cells at 0 and 0xFFFF checked below.
    sim.WriteXram(0x10000, 0x56);
    sim.WriteXram(-1, 0x56);
    EXPECT_EQ(sim.ReadXram(0), 0x12);
    EXPECT_EQ(sim.ReadXram(0xFFFF), 0x34);
    EXPECT_EQ(sim.ReadXram(0x10000), 0);
    EXPECT_EQ(sim.ReadXram(-1), 0);
}

TEST_F(PetrelSimCode, MovxReachesTheSessionsExternalRam)
{
    assemble(sim,
             SourceFile{"/p/main.a51",
                        {{"        MOV DPTR,#1234H", {0x90, 0x12, 0x34}},
                         {"        MOVX A,@DPTR", {0xE0}},
                         {"        INC A", {0x04}},
                         {"        MOVX @DPTR,A", {0xF0}}}});
    sim.WriteXram(0x1234, 0x41);
    sim.Start();
    // One step for each of the four instructions: the 0x41 is read through DPTR, raised to 0x42
    // and written back to 0x1234.
    for (int i = 0; i < 4; ++i)
        sim.StepInto();
    EXPECT_EQ(sim.ReadXram(0x1234), 0x42);
}

// Counts rise per execution and survive a second store of the byte (the
// assembler's second pass), not a new assembly; an interrupt entry is no
// execution of the instruction it holds back.
TEST_F(PetrelSimCode, ExecutionCounts)
{
    // DJNZ takes R2 from 3 to 0 and so executes three times. IE = 82H enables interrupts and timer
    // 0, so setting TF0 by hand leads to 0BH before the NOP at 29H runs; RETI returns to that NOP.
    const SourceFile source{"/p/main.a51",
                            {{"        LJMP main", {0x02, 0x00, 0x20}},
                             {"        ORG 0BH", {}, 0x0B},
                             {"t0:     RETI", {0x32}},
                             {"        ORG 20H", {}, 0x20},
                             {"main:   MOV R2,#3", {0x7A, 0x03}},
                             {"loop:   DJNZ R2,loop", {0xDA, 0xFE}},
                             {"        MOV IE,#82H", {0x75, 0xA8, 0x82}},
                             {"        SETB TF0", {0xD2, 0x8D}},
                             {"        NOP", {0x00}},
                             {"done:   SJMP done", {0x80, 0xFE}}}};
    assemble(sim, source);
    sim.ToggleBreakpoint("/p/main.a51", lineOf(source, "done:"));
    sim.Start();
    sim.Continue();
    ASSERT_FALSE(sim.IsRunning());
    EXPECT_EQ(sim.GetCodeCell(0x00).count, 1u);
    EXPECT_EQ(sim.GetCodeCell(0x01).count, 0u);  // operand bytes are not executed
    EXPECT_EQ(sim.GetCodeCell(0x20).count, 1u);
    EXPECT_EQ(sim.GetCodeCell(0x22).count, 3u);
    EXPECT_EQ(sim.GetCodeCell(0x0B).count, 1u);
    EXPECT_EQ(sim.GetCodeCell(0x29).count, 1u);  // NOP, after the interrupt that held it back
    EXPECT_EQ(sim.GetCodeCell(0x2A).count, 0u);  // the breakpoint: reached, not executed

    // Storing the same byte, stopping and starting all leave the count at 3; only the ClearCode
    // within assemble sets it back to 0.
    sim.StoreCode(0x22, 0xDA, lineOf(source, "loop:"), 0);
    EXPECT_EQ(sim.GetCodeCell(0x22).count, 3u);
    sim.Stop();
    sim.Start();
    EXPECT_EQ(sim.GetCodeCell(0x22).count, 3u);
    assemble(sim, source);
    EXPECT_EQ(sim.GetCodeCell(0x22).count, 0u);
}

}  // namespace
}  // namespace petrel::testing
