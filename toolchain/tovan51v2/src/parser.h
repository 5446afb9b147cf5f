#pragma once
// The parser of the assembler's language: recursive descent with one
// terminal of look-ahead, pulling terminals from the scanner and acting on
// the assembly as each construct is complete.

#include "assembly.h"
#include "instruction_forms.h"
#include "scanner.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tovan51v2 {

class Parser {
public:
    // Entries of the parser stack (grammar symbols waiting for their
    // construct to complete); deeper nesting gives up the parse.
    static constexpr int StackLimit = 200;

    Parser(Scanner &scanner, Assembly &assembly) : scanner_(scanner), asm_(assembly) {}

    // Parses the source to its end: 0 when the input was accepted (also
    // after errors it got past), 1 when it had to give up.
    int ParseSource();

    // Once per line: a syntax-error record at the current line and the
    // text in the status text.
    void ReportSyntaxError(const std::string &text);

    // One expression that must make up the whole input; nothing after a
    // syntax error.
    std::optional<Operand> parseWholeExpression();

private:
    struct StackOverflow {};

    // The look-ahead while a syntax error is being unwound: no construct
    // takes it, so each ends at once, acting on nothing.
    static constexpr int Abandoned = -2;

    // Holds n more stack entries while a nested construct is parsed.
    class StackGuard {
    public:
        StackGuard(Parser &parser, int n);
        ~StackGuard() { parser_.depth_ -= n_; }
        StackGuard(const StackGuard &) = delete;
        StackGuard &operator=(const StackGuard &) = delete;

    private:
        Parser &parser_;
        int n_;
    };

    // Inline: the parser asks for the look-ahead at every turn.
    int la()
    {
        if (failed_)
            return Abandoned;
        if (la_ < 0)
            la_ = scanner_.ScanToken();
        return la_;
    }
    // The value stays the scanner's until the next look-ahead: keep a copy
    // of what must outlive it.
    const TokenValue &shift()
    {
        la();
        la_ = -1;
        if (errStatus_ > 0)
            --errStatus_;
        ++shiftedInStatement_;
        lastShiftedLine_ = scanner_.value().line;
        return scanner_.value();
    }
    bool accept(int terminal);
    // Shifts the terminal, or marks a syntax error: false.
    bool expect(int terminal);
    // A syntax error: the statement in hand is abandoned. The parse
    // functions return at once without acting, up to ParseSource, which
    // recovers. Junk costs no more than good input this way.
    void error() { failed_ = true; }

    // Error recovery after a syntax error; false when the parse ends.
    bool recover();
    int errorLine() const;

    void parseStatement();
    void parseNameStatement();
    void parseBitSelectorStatement();
    void parseDefinition(Definition definition, const std::string &name, int line);
    void parseSegmentDeclaration(const std::string &name);
    void parseAbsoluteSegment(SegmentType space);
    void parseLinkage(bool external);
    void parseData(bool words);
    void parseReserve();
    void parseBitReserve();
    void parseOrg();
    void parseInstruction();

    struct WrittenOperand {
        Written written = Written::Expr;
        int reg = 0;
        Operand value;
    };
    WrittenOperand parseOperand(std::span<const std::uint8_t> candidates, int position);
    Operand parseBitOperand();

    Operand parseExpr();
    Operand parseTerm();
    Operand parseFactor();
    Operand parseParenthesised();

    Scanner &scanner_;
    Assembly &asm_;
    int la_ = -1;  // -1: no look-ahead read yet; its value is the scanner's
    int depth_ = 0;
    bool failed_ = false;
    int errStatus_ = 0;  // terminals still to shift before a new error is reported
    int shiftedInStatement_ = 0;
    int lastShiftedLine_ = 0;
};

// Scans and evaluates an expression text against the assembly's tables.
std::optional<Operand> evaluateExpression(Assembly &assembly, const std::string &text);

}  // namespace tovan51v2
