// The stand-alone IDE's absolute assembler: one source file (with the files
// it includes) straight into the simulator session's code cells and, on
// request, into the .LST, .HEX and .SYM files beside it; the .LNK file is
// always written. One object for the whole program, used from the UI thread.
//
//   CAssembler assembler(session, outputList);     // outputList: an AssemblerOutput
//   assembler.Start(path, {list, hex, sym});       // Build / Assemble
//   while (assembler.IsRunning())                  // the idle work: one step per call
//       assembler.Step();                          // at most 5000 lines
//   assembler.Finish();                            // Stop: ends the run at once
//
// A run reads its sources a line at a time, so sources of any size are
// assembled; its messages go to the output list as "Error: <path> (<line>):
// <text>" (or "Warning: ..."), each line once per run.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace petrel {

class CSimulator;
class Assembly;

// The output list as the assembler sees it. The program's output list
// implements it; the idle work compares its line count around a step.
class AssemblerOutput {
public:
    virtual ~AssemblerOutput();
    virtual void Clear() = 0;
    virtual void AddLine(std::string_view line) = 0;
};

// Which of the optional files a run writes (the settings GenerateListFile,
// GenerateHexFile and GenerateSymFile).
struct OutputSwitches {
    bool listFile = true;
    bool hexFile = true;
    bool symFile = false;
};

// A symbol of the assembled program: the name upper case, the type
// kBitSymbol or kPlainSymbol.
struct SymbolNode {
    std::string name;
    std::int32_t value = 0;
    std::int32_t type = 0;
};
inline constexpr std::int32_t kBitSymbol = 4;
inline constexpr std::int32_t kPlainSymbol = 255;

// The local time the listing's page headers show.
using ListingClock = std::function<std::tm()>;

class CAssembler {
public:
    static constexpr int kLinesPerStep = 5000;

    CAssembler(CSimulator &session, AssemblerOutput &output);
    ~CAssembler();
    CAssembler(const CAssembler &) = delete;
    CAssembler &operator=(const CAssembler &) = delete;

    // Starts a run on a source file (a run in progress is finished first).
    void Start(const std::string &path, const OutputSwitches &switches);
    // One slice of at most `limit` source lines; false once the run is over.
    bool Step(int limit = kLinesPerStep);
    // Ends the run: pending output written, every file closed. Also Stop.
    void Finish();

    bool IsRunning() const;
    int GetErrorCount() const;  // of the last or current run
    int GetWarningCount() const;
    // The address of the last statement; -1 before any code was assembled.
    std::int32_t GetLocationCounter() const;

    // For the simulator views and the watch list: a typed value in the
    // assembler's notations, with the symbols of the last run. Never
    // reports a message; an undefined name counts as 0. A negative result
    // is taken modulo 10000H (sixteenBit) or 100H.
    std::int32_t EvaluateOperand(std::string_view text, bool sixteenBit = true);
    // The same, but nothing when the text does not evaluate (an undefined
    // name, a digit outside its base, ...), with the evaluator's message
    // (without its leading blank) in message.
    std::optional<std::int32_t> EvaluateChecked(std::string_view text, std::string &message, bool sixteenBit = true);
    // A symbol (not a label) of the last run, or null.
    const SymbolNode *LookupSymbol(std::string_view name) const;
    // The bit address of a name (predefined, numeric, dotted), -1 if none.
    int FindBitName(std::string_view name, bool symbolsAllowed);
    // The address of a predefined SFR name, else (alsoBits) a bit name's; -1.
    int FindSfrName(std::string_view name, bool alsoBits);

    // Tests fix the time the listing shows; by default the local time.
    void SetClock(ListingClock clock);

private:
    std::unique_ptr<Assembly> assembly_;
};

}  // namespace petrel
