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

#include <cstdint>
#include <string>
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
    // An assembly has ended: its symbols may have moved, so every watch
    // address is to be resolved again before its next use. The session
    // keeps no watch items yet; the watch list will resolve its own here.
    void InvalidateWatchAddresses() {}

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
    // counts into counts_.
    std::vector<std::uint8_t> code_;
    std::vector<std::int32_t> lines_;
    std::vector<std::int32_t> files_;
    std::vector<std::uint32_t> counts_;
    std::vector<std::uint8_t> xram_;

    int processorType_ = 0;
    bool breakUsed_ = false;
    std::uint16_t breakTarget_ = 0;

    std::vector<SessionMessage> messages_;
    std::unordered_set<std::uint64_t> shownThisRun_;  // kind and address of each queued message

    CoreHost host_{*this};
    core51::Core core_;
};

}  // namespace petrel
