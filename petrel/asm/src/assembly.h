// The assembler's run: its state from one Start to the next, and the
// pieces of work that share it (pass loops and directives, symbols and
// expressions, instruction encoders, output files and messages). One
// object behind CAssembler; each group of members lives in its own file.
#pragma once

#include "petrel/asm/assembler.h"
#include "petrel/asm/buffered_file.h"

#include "hex_records.h"
#include "listing.h"
#include "symbol_tables.h"

#include "isa51/isa51.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace petrel {

class CSimulator;

// Operand text read word by word, as the encoders take it apart.
struct OperandCursor {
    std::string_view text;
    std::size_t pos = 0;

    void skipBlanks();
    // The next character after separators, '\0' at the end of the statement.
    char peek();
    // The next word: separators before it skipped, at most 32 characters,
    // then one separator and the blanks after it skipped.
    std::string_view word();
    std::string_view peekWord();
    std::string_view rest() const { return text.substr(pos < text.size() ? pos : text.size()); }
    // The text of the next operand on (separators before it skipped).
    std::string_view expression();
    // Past the end of the current operand and its comma; false without one.
    bool nextOperand();
};

// 0 to 7 for R0 to R7, else -1.
int registerNumber(std::string_view word);

class Assembly {
public:
    Assembly(CSimulator &session, AssemblerOutput &output);
    ~Assembly();

    // Run control (assembly.cpp).
    void Start(const std::string &path, const OutputSwitches &switches);
    bool Step(int limit);
    void Finish();
    bool IsRunning() const { return running_; }
    int Errors() const { return errors_; }
    int Warnings() const { return warnings_; }
    std::int32_t LocationCounter() const { return locationCounter_; }
    void SetClock(ListingClock clock) { clock_ = std::move(clock); }

    // For the views: no messages, whatever the run is doing.
    std::int32_t EvaluateQuietly(std::string_view text, bool sixteenBit);
    // Quietly, but nothing when the evaluator finds fault; its first
    // message then in message.
    std::optional<std::int32_t> EvaluateChecked(std::string_view text, bool sixteenBit, std::string &message);
    int FindBitNameQuietly(std::string_view name, bool symbolsAllowed);
    int FindSfrName(std::string_view name, bool alsoBits);
    const SymbolTables &Symbols() const { return symbols_; }

private:
    enum class LineAction { Next, Stay, End };
    enum class DefinitionKind { Equ, Set, Bit, Ds, Dd };
    enum class MessageKind { Error, Warning };

    // One open source file: the including files' frames wait on a stack.
    struct IncludeFrame {
        std::unique_ptr<CBufferedFile> reader;
        std::string fileName;
        std::string line;
        bool haveLine = false;
        bool lineTooLong = false;
        int lineNumber = 0;
        int fileIndex = -1;
    };

    // assembly.cpp: passes and lines.
    bool RunPassLoop(int limit);
    void EndPass1();
    void PopInclude();
    void ReadLine();
    void ReadNextLine();
    void CloseSources();
    bool OpenIncludeFile(const std::string &path, bool nested);
    std::string OutputPath(const char *extension) const;
    // An output file that cannot be made or written whole is an error of
    // the run, said in the output list; the run goes on without it.
    void OpenOutput(platform::OutputFile &file, const char *extension);
    void PutInPlace(platform::OutputFile &file);

    // statement.cpp: one line.
    LineAction HandleLine();
    LineAction HandleSkippedLine();
    LineAction HandleWord(std::string_view word, std::size_t start, std::size_t end);
    void HandleSymbolStatement(std::string_view name, std::size_t after, bool known);
    void ReportInvalid(std::string_view word);

    // directives.cpp
    LineAction RunDirective(int index, std::string_view operand);
    LineAction Include(std::string_view name);
    void Org(std::string_view operand);
    void Page(std::string_view operand);
    void Title(std::string_view operand, bool subtitle);
    void Margin(std::string_view operand, bool top);
    void Radix(std::string_view operand);
    void Break();
    void DataList(std::string_view operand, bool words);
    void ListDataLines(bool words);

    // symbols.cpp
    // The current line as a message quotes it.
    std::string QuotedLine() const;
    void DefineLabel(std::string_view name);
    // Labels of pass 1 before their number is estimated from the source.
    static constexpr std::size_t kLabelsBeforeEstimate = 1024;
    void ExpectMoreLabels();
    void DefineSymbol(std::string_view name, DefinitionKind kind, std::string_view expression);
    int FindBitName(std::string_view name, bool symbolsAllowed);
    std::int32_t BitAddress(std::int32_t byte, std::int32_t bit);

    // expression.cpp
    std::int32_t EvaluateOperand(std::string_view text);
    std::int32_t Evaluate(std::string_view text);
    std::int32_t Prefix(char op, std::string_view rest);
    std::int32_t Primary(std::string_view text);
    std::int32_t Number(std::string_view text);
    std::int32_t SymbolValue(std::string_view text);
    bool EvaluatorMayReport() const;
    // A fault the evaluator found: reported, or kept for EvaluateChecked.
    void EvaluatorError(std::string text);
    void PrepareExpression(std::string_view operand);

    // encoders.cpp and mov_encoder.cpp
    void Encode(int mnemonic, std::string_view operands);
    void EncodeAccumulatorSource(OperandCursor &c, int immediate, int indirect, int registers, int direct);
    void EncodeLogic(OperandCursor &c, isa51::Mnemonic m);
    void EncodeCjne(OperandCursor &c);
    void EncodeBitOperation(OperandCursor &c, std::uint8_t onA, std::uint8_t onC, std::uint8_t onBit,
                            const char *unknown);
    void EncodeIncDec(OperandCursor &c, bool increment);
    void EncodeDjnz(OperandCursor &c);
    void EncodeBitJump(OperandCursor &c, std::uint8_t opcode);
    void EncodeLongBranch(std::string_view operands, std::uint8_t opcode);
    void EncodeAbsolute(std::string_view operands, std::uint8_t opcode, const char *outside);
    void EncodeMovc(OperandCursor &c);
    void EncodeMovx(OperandCursor &c);
    void EncodeXch(OperandCursor &c);
    void EncodeXchd(OperandCursor &c);
    void EncodeMov(OperandCursor &c);
    void EncodeMovToDirect(OperandCursor &c);
    void EmitIndirect(std::uint8_t base, std::string_view word);
    void EmitImmediate(std::uint8_t base, std::string_view text);
    std::int32_t EmitDirect(std::uint8_t base, std::string_view text);
    std::uint8_t BitOperand(OperandCursor &c);
    void EmitRelative(std::string_view text, int length);
    std::uint8_t CheckedByte(std::int32_t value);

    // output.cpp: messages, code bytes and the files.
    void ReportAsmError(std::string_view text, MessageKind kind = MessageKind::Error);
    void EmitCodeByte(std::uint8_t value);
    void FlushHex();
    void WriteLinkRecord(std::string_view operand);
    void ListStatement();
    void ListNumberedSource();
    void ListSourceOnly();
    // The messages of the line, after it; a line with messages that was not
    // listed is listed with its number first.
    void ListLineMessages();
    void ListPendingMessages();
    void ListSymbolTables();
    void WriteSymLine(std::string_view name, std::int32_t value, bool label);

    // The session and the output list.
    CSimulator &session_;
    AssemblerOutput &output_;
    ListingClock clock_;

    // Run state.
    bool running_ = false;
    int pass_ = 0;
    std::string mainPath_;
    std::string mainDirectory_;
    OutputSwitches switches_;
    std::int32_t programCounter_ = 0;
    std::int32_t locationCounter_ = -1;
    std::int32_t dataCounter_ = 0;
    int radix_ = 10;
    bool skipping_ = false;  // inside the false branch of IF ... ELSE ... ENDIF
    std::int32_t statementAddress_ = 0;
    std::vector<std::uint8_t> statementBytes_;  // pass 2: the current statement's code

    // The line reader: the current file and the frames of the files that include it.
    IncludeFrame current_;
    std::vector<IncludeFrame> includes_;

    // Evaluator state.
    bool sixteenBit_ = false;
    bool definitionContext_ = false;
    bool quiet_ = false;
    std::string *captured_ = nullptr;  // EvaluateChecked's message
    bool bitReference_ = false;
    int evaluatorCalls_ = 0;
    std::string operandCopy_;                  // the operand as PrepareExpression reads it
    std::string expression_;                   // the prepared text
    std::vector<std::string> subexpressions_;  // the parenthesised groups, A, B, ...

    // Symbols and the BREAK call.
    SymbolTables symbols_;
    std::size_t labelsExpected_ = 0;  // pass 1 sizes the index again at this count
    bool breakUsed_ = false;
    std::int32_t breakTarget_ = 0;

    // Messages.
    int errors_ = 0;
    int warnings_ = 0;
    bool outsideMemoryReported_ = false;
    std::unordered_set<std::string> reported_;  // output-list lines of this run
    std::unordered_set<std::string> listed_;    // message lines in the listing
    std::vector<std::string> pendingListing_;   // the line's, listed after it
    bool lineListed_ = false;

    // Output files.
    platform::OutputFile symFile_;
    platform::OutputFile linkFile_;
    platform::OutputFile hexFile_;
    platform::OutputFile listFile_;
    HexRecords hex_;
    HexRecords::Sink hexSink_;
    Listing listing_;
    OutputBlock block_;    // the symbol file's in pass 1, the hex file's in pass 2
};

}  // namespace petrel
