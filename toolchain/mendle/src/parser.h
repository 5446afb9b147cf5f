#pragma once
// The parser of one file: text elements to the expanded source, macro
// definitions to the table, the conditional stack, includes, and recovery
// from syntax errors.

#include "conditionals.h"
#include "scanner.h"
#include "token_node.h"

#include <optional>
#include <string_view>
#include <vector>

namespace mendle_core {

class Run;

class Parser {
public:
    Parser(Scanner &scanner, Run &run) : scanner_(scanner), run_(run) {}

    // 0 at the end of the file; the run's error count when it passed 100;
    // 1 at a syntax error at the end of the file; a negative code that ends
    // the run.
    int parse();

    int syntaxErrors() const { return syntaxErrors_; }
    std::vector<int> openingLines() const { return conditions_.openingLines(); }

    // The grammar's nesting is held in this many states; a call nested
    // inside a call's arguments takes kCallStates more.
    static constexpr int kParserStates = 200;
    static constexpr int kBaseStates = 2;
    static constexpr int kDefinitionStates = 2;
    static constexpr int kCallStates = 3;

    // Includes opened inside includes beyond this depth end the run.
    static constexpr int kIncludeDepth = 50;

private:
    enum class CallEnd { Closed, Invalid, Failed };

    Token take();
    void putBack(const Token &token) { lookahead_ = token; }
    bool skipping() const { return conditions_.skipping(); }
    std::optional<std::string_view> currentToken() const;

    int item(const Token &token);
    int textName(const Token &name);
    int textCall(const Token &name);
    int writeExpansion(NodeList &list, int line);
    int lineEnd(const Token &token);
    int definition(const Token &head);
    int undefine(const Token &token);
    int conditional(const Token &token);
    int include(const Token &token);
    CallEnd parseCall(const Token &name, bool inBody, NodeArena &nodes, NodeIndex &call, int &result, Token &ending);
    int syntaxError(const Token &token);
    void writePending();

    Scanner &scanner_;
    Run &run_;
    ConditionalStack conditions_;
    std::optional<Token> lookahead_;
    bool swallow_ = false;  // the next NEWLINE or COMMENT is not written
    int syntaxErrors_ = 0;
    int recovering_ = 0;        // tokens still to accept before errors are reported again
    bool lastScanned_ = false;  // the token scanned last is still unaccepted
    int depth_ = kBaseStates;
};

}  // namespace mendle_core
