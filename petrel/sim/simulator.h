// The simulator session of the stand-alone IDE: the assembled program as one
// cell per code address, the source files the cells point into, the
// breakpoints, the external RAM and the run control around the instruction
// core. One object for the whole program, used from the UI thread only.
//
//   CSimulator sim;
//   // the assembler:
//   sim.ClearSourceFiles(); sim.ClearCode(); sim.ClearBreakpointBitmap(); sim.ResetCpu();
//   int file = sim.AddSourceFile(path);
//   sim.StoreCode(address, byte, line, file);        // false above FFFFH
//   // the commands and the idle scheduler:
//   sim.Start(); sim.Continue();
//   while (sim.IsRunning()) { sim.RunSlice(); show(sim.TakeMessages()); }
//
// A run never blocks: every run command executes one burst of at most 100
// steps and the idle scheduler calls RunSlice for the next while IsRunning
// holds. Messages of the core are never shown from inside an instruction:
// they wait in a queue that the caller empties after each command or slice
// (TakeMessages), and within one run each message is queued once per place.
#pragma once

#include "core51/core51.h"
#include "petrel/sim/operand_evaluator.h"
#include "petrel/sim/radix_code.h"
#include "petrel/sim/watch_item.h"
#include "petrel/sim/zeroed_pages.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace petrel {

// One code address. At construction every field is 0; ClearCode sets line
// and file to -1 (no source).
struct CodeCell {
    std::uint8_t code = 0;
    std::int32_t line = 0;    // as the assembler numbers lines; -1 = none
    std::int32_t file = 0;    // index in the source-file list; -1 = none
    std::uint32_t count = 0;  // times executed
};

struct BreakpointRecord {
    std::int32_t file = 0;
    std::int32_t line = 0;
    std::int32_t address = 0;  // when set; the bitmap is rebuilt from file and line
};

// The register, port, control-register and result rows of the views.
inline constexpr std::array<const char *, 13> RegisterNameTable = {"A",  "B",  "R0", "R1", "R2", "R3",  "R4",
                                                                   "R5", "R6", "R7", "SP", "PC", "DPTR"};
inline constexpr std::array<const char *, 4> PortNameTable = {"P0", "P1", "P2", "P3"};
inline constexpr std::array<const char *, 2> ResultNameTable = {"Cycles", "Max SP"};
struct ControlRegisterRow {
    const char *name;  // padded to 6 characters
    int low;           // SFR address
    int high;          // -1: a one-byte register
};
inline constexpr std::array<ControlRegisterRow, 13> ControlRegisterTable = {{
    {"PSW   ", 0xD0, -1},
    {"IP    ", 0xB8, -1},
    {"IE    ", 0xA8, -1},
    {"TCON  ", 0x88, -1},
    {"TMOD  ", 0x89, -1},
    {"PCON  ", 0x87, -1},
    {"T2CON ", 0xC8, -1},
    {"SCON  ", 0x98, -1},
    {"SBUF  ", 0x99, -1},
    {"T0    ", 0x8A, 0x8C},
    {"T1    ", 0x8B, 0x8D},
    {"T2    ", 0xCC, 0xCD},
    {"RCAP2 ", 0xCA, 0xCB},
}};
inline constexpr int kRegisterPC = 11;
inline constexpr int kRegisterDPTR = 12;

// Where Add Watch puts an address text when no resource type was chosen;
// -1 in a field: left as it was.
struct WatchAddressKind {
    std::int32_t resourceType = WatchNoResource;
    std::int32_t format = -1;
    std::int32_t bitIndex = -1;
    bool operator==(const WatchAddressKind &) const = default;
};

// An array of cells in zeroed pages (ZeroedPages, which the owner keeps).
template <typename T> class ZeroedCells {
public:
    ZeroedCells(unsigned char *pages, std::size_t size) : cells_(reinterpret_cast<T *>(pages)), size_(size) {}
    T *data() { return cells_; }
    const T *data() const { return cells_; }
    T &operator[](std::size_t i) { return cells_[i]; }
    const T &operator[](std::size_t i) const { return cells_[i]; }
    T *begin() { return data(); }
    T *end() { return data() + size_; }
    std::size_t size() const { return size_; }

private:
    T *cells_;
    std::size_t size_;
};

// A message of the core, for the user, once the burst that raised it is over.
struct SessionMessage {
    core51::MessageKind kind;
    std::string text;
};

class CSimulator {
public:
    static constexpr int kCodeSize = core51::kMemorySize;
    static constexpr int kBurstSteps = 100;

    CSimulator();
    virtual ~CSimulator();
    CSimulator(const CSimulator &) = delete;
    CSimulator &operator=(const CSimulator &) = delete;

    // Code loading (the assembler).
    void ClearSourceFiles();
    // The index of the path (compared without regard to case), appended when new.
    int AddSourceFile(const std::string &path);
    int FindSourceFile(const std::string &path) const;  // -1 when absent
    const std::vector<std::string> &GetSourceFiles() const { return sourceFiles_; }
    // Every cell: code 0, line -1, file -1, count 0; no code (highest address -1).
    void ClearCode();
    // False above FFFFH (nothing is stored); the cell's count stays.
    bool StoreCode(std::int32_t address, std::uint8_t byte, std::int32_t line, std::int32_t file);
    std::int32_t GetHighestCodeAddress() const { return highestCodeAddress_; }
    void ClearBreakpointBitmap() { core_.ClearBreakpointBitmap(); }
    void SetBreakpointBit(std::int32_t address);  // the BREAK directive
    void ResetCpu() { core_.ResetCpu(); }
    // The program uses BREAK; an LCALL to target is then the monitor's break
    // call, which the simulator steps over without calling.
    void SetMonitorBreak(bool used, std::uint16_t target);
    bool UsesMonitorBreak() const { return breakUsed_; }
    // The address BREAK calls: the program's `break` label.
    std::uint16_t MonitorBreakTarget() const { return breakTarget_; }

    // Code and memory.
    std::uint8_t ReadCode(std::int32_t address) const { return code_[address & 0xFFFF]; }
    CodeCell GetCodeCell(std::int32_t address) const;  // outside: code 0, line -1, file -1
    std::int32_t GetFileIndexAt(std::int32_t address) const;
    std::int32_t GetPCLine() const;
    std::string GetPCFileName() const;  // "" when the cell names no listed file
    // The lowest address up to the highest code address whose cell holds
    // file and line; -1 when none (always for a file below 0).
    std::int32_t FindLineAddress(std::int32_t file, std::int32_t line) const;
    std::uint8_t ReadXram(std::int32_t address) const;
    void WriteXram(std::int32_t address, std::uint8_t value);

    // The chip. Views read its state; writes with side effects go through
    // core51::Core::WriteDirect.
    core51::Core &Cpu() { return core_; }
    const core51::Core &Cpu() const { return core_; }
    // 0 8751, 1 8752, 2 8031, 3 8032: the stack limit.
    void SetProcessorType(int type) { processorType_ = type; }
    int GetStackLimit() const { return core51::StackLimitFor(processorType_); }

    // Run control.
    void SetPC(std::int32_t address);  // and the run target; nothing runs
    bool CanStepOut() const;           // the instruction at PC is no RET or RETI
    bool IsStarted() const { return started_; }
    bool IsRunning() const { return started_ && runTarget_ != core_.state().pc; }
    std::int32_t GetRunTarget() const { return runTarget_; }
    void Start();
    void Reset();
    void Stop();
    void Break();
    void StepInto();
    void StepOver();
    void StepOut();
    void Continue();
    void RunToCursor(const std::string &path, std::int32_t line);
    void RunSlice();  // one idle call
    void ExecuteInstruction() { core_.ExecuteInstruction(); }
    void StepInstruction() { core_.StepInstruction(); }

    // The assembler's operands for typed values and watch expressions; the
    // evaluator must outlive the session or be reset to null.
    void SetOperandEvaluator(OperandEvaluator *evaluator) { evaluator_ = evaluator; }
    OperandEvaluator *GetOperandEvaluator() const { return evaluator_; }

    // Registers: A, B, R0-R7 of the current bank, SP, PC, DPTR; -1 (none)
    // for other indices.
    std::int32_t GetRegister(int i) const;
    // A, B, R0-R7 and SP through WriteDirect (low 8 bits); PC sets the
    // program counter and the run target; DPTR writes DPH, then DPL.
    void PutRegister(int i, std::int32_t value);
    // 0 the cycle total, 1 the highest stack pointer; -1 for others.
    std::int64_t GetResult(int i) const;
    static const char *GetRegisterName(int i);  // null outside the table
    static const char *GetResultName(int i);

    // The views' row texts, in the row's radix code; Default takes the
    // default radix. Rows outside the view give an empty text.
    std::string FormatRegisterLine(int i, int radix, int defaultRadix) const;
    std::string FormatPortLine(int i, int radix, int defaultRadix) const;
    std::string FormatControlRegisterLine(int row, int radix, int defaultRadix) const;
    std::string FormatDramLine(int address, int radix, int defaultRadix) const;
    std::string FormatIramLine(int address, int radix, int defaultRadix) const;
    // "%04X:" then 16 times " %02X": 16 external bytes from row * 16.
    std::string FormatXramRow(int row) const;
    // The byte of the external-memory view under a caret: either digit of a
    // byte or the blank after it names the byte.
    static std::int32_t XramCaretToOffset(int column, int row);

    // Typed values, read as assembler operands in the typed radix of their
    // row (TypedOperand) and stored, cut to the target's width, through
    // WriteDirect (so SBUF, PSW and ACC act), the upper RAM or the external
    // RAM. Each returns the message for an index or address out of range,
    // or the evaluator's for a text that does not evaluate (nothing is
    // written then, the old value stays), else "". An empty text writes
    // nothing.
    std::string SetRegisterText(int i, std::string_view text, int radix = RadixDecimal);
    std::string SetPortText(int i, std::string_view text, int radix = RadixDecimal);
    std::string SetControlRegisterText(int row, std::string_view text, int radix = RadixDecimal);
    std::string SetDramText(int address, std::string_view text, int radix = RadixDecimal);
    std::string SetIramText(int address, std::string_view text, int radix = RadixDecimal);
    std::string SetXramText(int address, std::string_view text, int radix = RadixHexadecimal);

    // The watch list, in the order of adding.
    int GetWatchCount() const { return static_cast<int>(watches_.size()); }
    // Appends (row below 0) or replaces row's fields; the address is
    // resolved again. Returns the byte-order message when the order was out
    // of range (the item is stored with 0,1,2,3), else "".
    std::string SetWatchItem(const std::string &expression, std::int32_t resourceType, std::int32_t format,
                             std::int32_t bitIndex, std::string_view byteOrder, std::int32_t nullTerminated,
                             std::int32_t stringLength, std::int32_t radix, int row);
    WatchItem GetWatchItem(int row) const;  // a default item outside the list
    void PutWatchItem(int row, const WatchItem &item);
    void DeleteWatchItem(int row);
    // Every address to be resolved again before its next use: after an
    // assembly (symbols may have moved) and after loading WATCH.DAT.
    void InvalidateWatchAddresses();
    void ResolveWatchAddress(WatchItem &item);
    // A byte (for registers and results the whole value) of a resource;
    // -1 for an address or type out of range.
    std::int64_t ReadWatchByte(std::int32_t address, std::int32_t resourceType) const;
    void WriteWatchByte(std::int32_t address, std::int32_t resourceType, std::int32_t value);
    // The watch window's row: expression, value; at most limit characters.
    std::string FormatWatchLine(int row, int defaultRadix, std::size_t limit = 78);
    // The typed text written to the watched location, a number read in the
    // watch's typed radix; the evaluator's message for a text that does
    // not evaluate (nothing is written), else "". A string watch takes the
    // text's characters as they are.
    std::string SetWatchValue(int row, std::string_view text, int defaultRadix = RadixDecimal);
    // The Add Watch dialog's guess at what an address text names.
    WatchAddressKind ParseWatchAddress(std::string_view text);
    // WATCH.DAT in the folder: a missing file leaves the list empty. A file
    // larger than a watch list can be is refused with a message, left
    // empty, and not saved over. A save replaces the file only by a complete
    // new one; false when it could not (errno tells why), the old file
    // staying.
    void LoadWatchFile(const std::string &folder);
    bool SaveWatchFile(const std::string &folder) const;

    // Coverage: the execution counts of the code cells.
    void ClearCoverage();
    std::string CoverageReport() const;
    // Put in place whole; false, with errno telling why and an old file
    // as it was, when it cannot be written.
    bool WriteCoverageReport(const std::string &path) const;

    // The messages queued since the last call, oldest first.
    std::vector<SessionMessage> TakeMessages();
    bool HasMessages() const { return !messages_.empty(); }

    // Breakpoints.
    void ToggleBreakpoint(const std::string &path, std::int32_t line);
    void ClearBreakpoints();
    int FindBreakpoint(std::int32_t file, std::int32_t line) const;  // -1 when none
    void AddBreakpointRecord(std::int32_t file, std::int32_t line, std::int32_t address);
    void RemoveBreakpointRecord(std::int32_t file, std::int32_t line);
    void RebuildBreakpointBitmap();
    const std::vector<BreakpointRecord> &GetBreakpoints() const { return breakpoints_; }

private:
    // What the core asks of the session.
    class CoreHost final : public core51::Host {
    public:
        explicit CoreHost(CSimulator &sim) : sim_(sim) {}
        bool IsMonitorBreakCall(std::uint16_t target) override;
        int GetStackLimit() override { return sim_.GetStackLimit(); }
        void ShowMessage(core51::MessageKind kind, const std::string &text) override;

    private:
        CSimulator &sim_;
    };

    std::optional<std::int32_t> Evaluate(std::string_view text);
    // A typed value in its radix: nothing, with the message, when it does
    // not evaluate; nothing and no message for an empty text.
    std::optional<std::int32_t> EvaluateTyped(std::string_view text, int radix, std::string &message);
    void RunBurst(std::int32_t target);
    // A run command begins: its messages are new again.
    void BeginRun();
    void QueueMessage(core51::MessageKind kind, const std::string &text);
    // After a step of Step Into or Step Over: an entered interrupt makes the
    // run go on until its routine has returned.
    void EndSingleStep();

    std::vector<std::string> sourceFiles_;
    bool started_ = false;
    std::int32_t runTarget_ = -1;
    bool stepOut_ = false;
    bool interruptStep_ = false;
    bool stopRequested_ = false;
    std::int32_t highestCodeAddress_ = 0;
    std::vector<BreakpointRecord> breakpoints_;

    // The code cells, one array per field: the core fetches from code_ and
    // counts into counts_. Lines and files are held XOR cellBias_, which
    // ClearCode makes -1, so that untouched (zero) memory reads as no
    // source; ClearCode zeroes again only what was written since the last
    // clear, and the counts only after a run.
    // All five in one mapping: together they fill part of one large page.
    static constexpr std::size_t kCellBytes = kCodeSize * (2 * sizeof(std::uint8_t) + 3 * sizeof(std::int32_t));
    ZeroedPages cellPages_{kCellBytes};
    ZeroedCells<std::uint8_t> code_;
    ZeroedCells<std::int32_t> lines_;
    ZeroedCells<std::int32_t> files_;
    ZeroedCells<std::uint32_t> counts_;
    ZeroedCells<std::uint8_t> xram_;
    std::int32_t cellBias_ = 0;
    std::int32_t writtenLow_ = 0;  // the cells StoreCode wrote since the last clear
    std::int32_t writtenHigh_ = -1;
    bool counted_ = false;  // a run may have counted since the last clear
    std::int32_t lineAt(std::int32_t address) const { return lines_[address] ^ cellBias_; }
    std::int32_t fileAt(std::int32_t address) const { return files_[address] ^ cellBias_; }

    int processorType_ = 0;
    bool breakUsed_ = false;
    std::uint16_t breakTarget_ = 0;

    std::vector<SessionMessage> messages_;
    std::unordered_set<std::uint64_t> shownThisRun_;  // kind and address of each queued message

    OperandEvaluator *evaluator_ = nullptr;
    std::vector<WatchItem> watches_;
    std::string refusedWatchFile_;  // the path of a WATCH.DAT refused as too large

    CoreHost host_{*this};
    core51::Core core_;
};

}  // namespace petrel
