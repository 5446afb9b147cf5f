#pragma once
// One run of the absolute assembler: two passes over the source and its
// includes, then the hex, error and map files.

#include "expression.h"
#include "isa51/isa51.h"
#include "line_record.h"
#include "messenger.h"
#include "output_files.h"
#include "platform/output_file.h"
#include "source_stack.h"
#include "symbols.h"

#include <optional>
#include <string>
#include <vector>

namespace tovan51 {

class SfrTable;

// The result code when the source or an output file cannot be opened.
inline constexpr int kUnableToOpen = -2;

class Assembler {
public:
    Assembler(int processorCode, MessageCallback callback);

    // Assembles the source named by path; the error count or kUnableToOpen.
    int run(const std::string &path);

private:
    enum class Pass { First, Second };
    enum class Directive { Db, Dw, Equ, Org };

    void firstPass();
    void secondPass();
    // Parses and encodes one line into record; false when the line is
    // empty once its comment is cut.
    bool processLine(LineRecord &record, std::string_view text, Pass pass);
    void instruction(LineRecord &record, isa51::Mnemonic mnemonic, std::string_view operands);
    void directive(LineRecord &record, Directive which, std::string_view operands, Pass pass);
    void control(LineRecord &record, std::string_view name, std::string_view operands, Pass pass);
    void defineLabel(LineRecord &record, std::string_view name);
    void storeData(LineRecord &record, const std::vector<std::uint8_t> &bytes);
    void stop(std::string text);
    int errorCount() const;
    AssembledProgram program() const;
    struct Outputs {
        platform::OutputFile hex, err, map;
    };
    // Writes the three files; the error count, each file that could not be
    // written counted too.
    int writeOutputs(Outputs &outputs, const std::string &sourcePath);

    Messenger messenger_;
    const SfrTable &sfrs_;
    SymbolTable symbols_;
    ExpressionEvaluator evaluator_;
    SourceStack sources_;
    std::vector<LineRecord> records_;
    // The records pass 1 left unresolved, by number, with their lines'
    // texts one after the other in unresolvedText_.
    struct Unresolved {
        std::size_t record;
        std::size_t textAt;
        std::size_t textLength;
    };
    std::vector<Unresolved> unresolved_;
    std::string unresolvedText_;
    std::vector<std::uint8_t> data_;
    std::uint16_t location_ = 0;
    std::uint32_t linesRead_ = 0;
    // The line being worked on, where a stop is reported.
    std::uint32_t positionFile_ = 0;
    std::uint32_t positionLine_ = 0;
    std::optional<RunStop> stop_;
};

}  // namespace tovan51
