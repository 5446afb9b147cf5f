/*
 * Reads a source token by token and acts on each item at once: text is copied or expanded to the
 * output, definitions go to the macro table, and conditions switch the output on and off. parse()
 * fetches a token and item() hands it to the method for its kind. A result of 0 means go on, even
 * after a reported error; any other value is passed up and ends the parse, through including files
 * too. Macros, output, error count and node arena belong to the run, while lookahead, recovery,
 * swallowing and nesting depth belong to the parser. Skipped regions are still parsed, so that
 * their constructs end in the right place.
 */
#include "parser.h"

#include "expander.h"
#include "messages.h"
#include "run.h"
#include "source_text.h"
#include "toolchain/common/error_codes.h"

#include <algorithm>

namespace mendle_core {

namespace {
std::string_view withoutNewline(std::string_view text)
{
    return !text.empty() && text.back() == '\n' ? text.substr(0, text.size() - 1) : text;
}

// Restores the parser's depth when a nested construct ends, however it ends.
class Nesting {
public:
    // Adds the states a construct is charged for; the destructor takes the same number off on
    // every return path, failures included.
    Nesting(int &depth, int states) : depth_(depth), states_(states) { depth_ += states_; }
    ~Nesting() { depth_ -= states_; }
    Nesting(const Nesting &) = delete;
    Nesting &operator=(const Nesting &) = delete;

private:
    int &depth_;
    int states_;
};
}  // namespace

int Parser::parse()
{
    // A token put back still views the scanned text, so the text is kept until that token has been
    // taken.
    for (;;) {
        // Between items nothing views the text scanned so far.
        if (!lookahead_)
            scanner_.release();
        Token token = take();
        if (token.kind == TokenKind::EndOfFile)
            return 0;
        if (int result = item(token))
            return result;
        // The count is the run's, so the 101st error ends the parse wherever it occurs. It is
        // nonzero and therefore also stops the files that include this one.
        if (run_.errorCount > 100)
            return run_.errorCount;
    }
}

Token Parser::take()
{
    // A token put back was counted when it was first scanned, so it does not shorten the recovery
    // again.
    if (lookahead_) {
        const Token token = *lookahead_;
        lookahead_.reset();
        return token;
    }
    // Fetching a new token means the one before it was accepted, and with
    // a run of text, every token of it.
    if (lastScanned_)
        recovering_ = std::max(0, recovering_ - scanner_.currentCount());
    // After an error the dropped token is not counted. With tokens that count one each, the next
    // three bring the recovery from 3 to 0, and an error at the fourth is reported again.
    lastScanned_ = true;
    return scanner_.next();
}

std::optional<std::string_view> Parser::currentToken() const
{
    std::string_view text = scanner_.currentText();
    // A newline would break the error line and an empty text shows nothing, so the report then
    // goes without a token.
    if (text.empty() || text == "\n")
        return std::nullopt;
    return text;
}

int Parser::item(const Token &token)
{
    switch (token.kind) {
    case TokenKind::Name:
        // The scanner's flag alone does not make a call: the next token must be the opening one.
        // Otherwise it is put back and the name stands for itself.
        if (token.opensCall) {
            Token next = take();
            if (next.kind == TokenKind::OpenCall)
                return textCall(token);
            putBack(next);
        }
        return textName(token);
    case TokenKind::Char:
    case TokenKind::Blank:
        if (!skipping())
            run_.out.writeInLine(token.text);
        return 0;
    case TokenKind::Newline:
    case TokenKind::Comment: return lineEnd(token);
    case TokenKind::DefineWithParameters:
    case TokenKind::Define:
    case TokenKind::DefineEmpty: return definition(token);
    case TokenKind::Undefine: return undefine(token);
    case TokenKind::Ifdef:
    case TokenKind::Ifndef:
    case TokenKind::Elseif:
    case TokenKind::Else:
    case TokenKind::Endif: return conditional(token);
    case TokenKind::Include: return include(token);
    // Takes in tokens that have a meaning only inside a call or a definition, and the scanner's
    // Fatal, for which syntaxError() returns the scanner's status.
    default: return syntaxError(token);
    }
}

int Parser::textName(const Token &name)
{
    if (skipping())
        return 0;
    if (!name.isMacro) {
        // Only an unfinished string ends with a newline; no name holds one elsewhere.
        if (name.text.back() == '\n')
            run_.out.write(name.text, name.line);
        else
            run_.out.writeInLine(name.text);
        return 0;
    }
    // A macro whose body holds nothing to expand becomes its body's text,
    // taking from the room the nodes its expansion would make.
    if (const MacroRecord *macro = run_.macros.find(name.text)) {
        const std::string *text = run_.macros.plainText(*macro);
        // These are the limits that Expander::copy() keeps. A body of 3 leaves takes 3 from the
        // room; if the room holds fewer, the name goes through the full expansion, which reports
        // the shortage.
        if (text && macro->bodyNodes <= Expander::kMaxNodes && macro->bodyNodes <= run_.expansionRoom) {
            run_.expansionRoom -= macro->bodyNodes;
            run_.out.write(*text, name.line);
            return 0;
        }
    }
    NodeArena &nodes = run_.nodes;
    // The arena is shared by all items of the run, so it must be cleared before the list is built,
    // not after.
    nodes.clear();
    NodeList list;
    nodes.append(list, nodes.leaf(name.text));
    return writeExpansion(list, name.line);
}

int Parser::textCall(const Token &name)
{
    NodeArena &nodes = run_.nodes;
    nodes.clear();
    NodeIndex call = kNoNode;
    int result = 0;
    Token ending;
    // The call is parsed even in a skipped region, to consume its tokens. A failure there still
    // counts, while an invalid call is reported only outside skipped text.
    CallEnd end = parseCall(name, false, nodes, call, result, ending);
    if (end == CallEnd::Failed)
        return result;
    if (skipping())
        return 0;
    if (end == CallEnd::Invalid) {
        run_.report(scanner_, name.line, currentToken(), messages::kInvalidMacroCall);
        // The newline that ended the call has been consumed, so it is written here to keep the
        // line break in the output.
        run_.out.write("\n", ending.line);
        return 0;
    }
    NodeList list;
    nodes.append(list, call);
    return writeExpansion(list, name.line);
}

int Parser::writeExpansion(NodeList &list, int line)
{
    Expansion expansion = run_.expander.expand(run_.nodes, list);
    if (expansion.code != 0) {
        run_.report(scanner_, scanner_.line(), expansion.macro, toolchain::ErrorCodeText(expansion.code));
        // Only running out of room ends the run. After a cyclic macro or a wrong parameter count,
        // the list is written as far as it was expanded.
        if (expansion.code == toolchain::ERR_MEMORY)
            return expansion.code;
    }
    std::string &text = run_.rendered;
    text.clear();
    renderInto(text, run_.nodes, list);
    run_.out.write(text, line);
    return 0;
}

int Parser::lineEnd(const Token &token)
{
    if (skipping())
        return 0;
    // Set by an undefine or an include, and used up by one line end, be it a newline or a comment.
    if (swallow_) {
        swallow_ = false;
        return 0;
    }
    run_.out.write(token.text, token.line);
    return 0;
}

// NAME ( arguments ), the arguments separated by commas; a call inside an
// argument is parsed the same way. A newline where the ')' is due ends the
// whole call as invalid.
Parser::CallEnd Parser::parseCall(const Token &name, bool inBody, NodeArena &nodes, NodeIndex &call, int &result,
                                  Token &ending)
{
    // Each nested call adds to the depth until it returns, which bounds the recursion on deeply
    // nested arguments. Passing the limit is fatal, not a syntax error to recover from.
    Nesting nesting(depth_, kCallStates);
    if (depth_ > kParserStates) {
        run_.report(scanner_, scanner_.line(), currentToken(), messages::kStackOverflow);
        result = toolchain::ERR_FATAL_PARSER;
        return CallEnd::Failed;
    }
    // The call node owns one group per argument, and the leaves and inner calls go into the
    // current group. F(a,b) has two groups, and F() has one empty group rather than none.
    call = nodes.call(name.text);
    NodeIndex group = nodes.group();
    nodes.appendArgument(call, group);
    for (;;) {
        Token token = take();
        switch (token.kind) {
        case TokenKind::Name:
            if (token.opensCall) {
                Token next = take();
                if (next.kind == TokenKind::OpenCall) {
                    NodeIndex inner = kNoNode;
                    CallEnd end = parseCall(token, inBody, nodes, inner, result, ending);
                    // The inner call has already set result or ending, so its outcome is passed up
                    // unchanged and the outer call is given up too.
                    if (end != CallEnd::Closed)
                        return end;
                    nodes.appendArgument(group, inner);
                    break;
                }
                putBack(next);
            }
            nodes.appendArgument(group, nodes.leaf(token.text));
            break;
        case TokenKind::Char:
        case TokenKind::Blank: nodes.appendArgument(group, nodes.leaf(token.text)); break;
        case TokenKind::Comma:
            group = nodes.group();
            nodes.appendArgument(call, group);
            break;
        case TokenKind::CloseCall: return CallEnd::Closed;
        case TokenKind::Newline:
            // In text the newline makes the call invalid and the caller writes it out. In a macro
            // body it falls through to a syntax error.
            if (!inBody) {
                ending = token;
                return CallEnd::Invalid;
            }
            [[fallthrough]];
        // The result may be 0 here, when the error can be recovered from, so callers must test for
        // Failed and not for a nonzero result.
        default: result = syntaxError(token); return CallEnd::Failed;
        }
    }
}

int Parser::definition(const Token &head)
{
    // In a skipped region the whole definition is read, but nothing is stored and its comments are
    // not written.
    const bool store = !skipping();
    const bool withParameters = head.kind == TokenKind::DefineWithParameters;
    MacroRecord record;
    if (withParameters) {
        // The text is: blanks, "#define", blanks, NAME(a,b,...) and a blank.
        std::string_view text = head.text;
        // In "#define MAX(a,b) " the '(' is at 11 and the last blank before it at 7, so the name
        // is the 3 characters from 8 and the list is "a,b".
        std::size_t open = text.find('(');
        std::size_t nameStart = text.find_last_of(" \t", open) + 1;
        record.name = text.substr(nameStart, open - nameStart);
        std::string_view list = text.substr(open + 1, text.rfind(')') - open - 1);
        while (store) {
            std::size_t comma = list.find(',');
            std::string_view parameter = list.substr(0, comma);
            // A repeated parameter is reported and left out: (a,a,b) gives the two parameters a
            // and b, and a call must then pass two arguments.
            if (record.parameterIndex(parameter) >= 0)
                run_.report(scanner_, head.line, currentToken(),
                            toolchain::ErrorCodeText(toolchain::ERR_DUPLICATE_PARAM));
            else
                record.parameters.emplace_back(parameter);
            if (comma == std::string_view::npos)
                break;
            list.remove_prefix(comma + 1);
        }
    } else {
        record.name = withoutNewline(head.text);
    }

    // DefineEmpty has no body tokens to read; finish() gives such a macro the body "1".
    if (head.kind != TokenKind::DefineEmpty) {
        Nesting nesting(depth_, kDefinitionStates);
        for (bool ended = false; !ended;) {
            Token token = take();
            switch (token.kind) {
            case TokenKind::Name: {
                if (token.opensCall) {
                    Token next = take();
                    if (next.kind == TokenKind::OpenCall) {
                        NodeIndex call = kNoNode;
                        int result = 0;
                        Token ending;
                        if (parseCall(token, true, record.nodes, call, result, ending) != CallEnd::Closed) {
                            // Comments held for this definition are discarded, or they would come
                            // out with the next one. The record is dropped as well, even when the
                            // result is 0 and the parse goes on.
                            run_.pending.clear();
                            return result;
                        }
                        record.nodes.append(record.body, call);
                        break;
                    }
                    putBack(next);
                }
                // Names are stored unexpanded. What they stand for is looked up at each use, so a
                // macro defined later still takes effect.
                record.nodes.append(record.body, record.nodes.leaf(token.text));
                break;
            }
            case TokenKind::Char: record.nodes.append(record.body, record.nodes.leaf(token.text)); break;
            case TokenKind::Blank:
            // A newline inside the body does not end the definition; the two end tokens below do.
            case TokenKind::Newline: break;
            case TokenKind::Comment:
                // Comments do not become part of the body. They are held with their source lines
                // and written when the definition ends.
                if (store)
                    run_.pending.add(token.text, token.line);
                break;
            case TokenKind::EndOfDefinition:
                if (store) {
                    run_.pending.endLine();
                    writePending();
                }
                ended = true;
                break;
            case TokenKind::CommentEndOfDefinition:
                // The comments of the line go out in their order, on the line
                // that the closing comment ends.
                if (store) {
                    writePending();
                    run_.out.write(token.text, token.line);
                }
                ended = true;
                break;
            // Includes the end of the file, where syntaxError() returns 1 and the parse stops.
            default: run_.pending.clear(); return syntaxError(token);
            }
        }
    }

    if (!store)
        return 0;
    // Must be checked before finish(), which takes the record and fills an empty body with "1".
    // The report does not keep the macro from being stored.
    if (withParameters && record.body.empty())
        run_.report(scanner_, head.line, currentToken(), messages::kInvalidMacroDefinition);
    // Copied because the record is moved away before the report needs the name.
    std::string name = record.name;
    // Only the first redefinition of a name is reported; later ones and a body that is just the
    // macro's own name pass in silence.
    if (run_.macros.finish(std::move(record)) == MacroTable::Finish::Redefined)
        run_.report(scanner_, scanner_.line() - 1, std::string_view(name),
                    toolchain::ErrorCodeText(toolchain::ERR_MACRO_REDEFINED));
    return 0;
}

void Parser::writePending()
{
    for (const PendingComments::Piece &piece : run_.pending.take())
        run_.out.write(piece.text, piece.line);
}

int Parser::undefine(const Token &token)
{
    if (skipping())
        return 0;
    run_.macros.remove(withoutNewline(token.text));
    // The rest of the line is text, but its end is not written.
    if (token.text.empty() || token.text.back() != '\n')
        swallow_ = true;
    return 0;
}

int Parser::conditional(const Token &token)
{
    std::string_view name = withoutNewline(token.text);
    switch (token.kind) {
    case TokenKind::Ifdef:
    case TokenKind::Ifndef: {
        // An opening is refused once the level reaches kLevels - 1, and the nonzero result ends
        // the run. Conditions inside skipped text are opened too, so that each ENDIF closes its
        // own.
        if (conditions_.level() + 1 >= ConditionalStack::kLevels) {
            run_.report(scanner_, scanner_.line(), currentToken(), toolchain::ErrorCodeText(toolchain::ERR_IF_DEPTH));
            return toolchain::ERR_IF_DEPTH;
        }
        bool defined = run_.macros.isDefined(name);
        conditions_.open(token.kind == TokenKind::Ifdef ? defined : !defined, scanner_.line());
        return 0;
    }
    default: break;
    }
    // Without an open condition there is nothing to change, so the directive is reported and
    // ignored.
    if (conditions_.level() == 0) {
        std::string_view message = token.kind == TokenKind::Elseif ? messages::kElseifWithoutIf
            : token.kind == TokenKind::Else                        ? messages::kElseWithoutIf
                                                                   : messages::kEndifWithoutIf;
        run_.report(scanner_, scanner_.line() - 1, currentToken(), message);
        return 0;
    }
    if (token.kind == TokenKind::Elseif)
        conditions_.elseIf(run_.macros.isDefined(name));
    else if (token.kind == TokenKind::Else)
        conditions_.otherwise();
    else
        conditions_.close();
    return 0;
}

int Parser::include(const Token &token)
{
    if (skipping())
        return 0;
    // Set before any of the returns below, so the include's line end is dropped on errors too. The
    // marker brings its own newline.
    swallow_ = true;
    if (run_.includeDepth > kIncludeDepth) {
        run_.report(scanner_, scanner_.line(), token.text, toolchain::ErrorCodeText(toolchain::ERR_INCLUDE_DEPTH));
        return toolchain::ERR_INCLUDE_DEPTH;
    }
    // Strips the delimiters: <a.inc> gives a.inc.
    const std::string name(token.text.substr(1, token.text.size() - 2));
    std::string path;
    std::optional<SourceText> text;
    // The angle form tries the include directory first and falls back to the name as written; the
    // other form tries only that name. If neither opens, path holds the plain name for the marker.
    if (token.text.front() == '<') {
        path = run_.includeDirectory() + name;
        text = openNamedFile(path);
    }
    if (!text) {
        path = name;
        text = openNamedFile(path);
    }
    // The path is written between double quotes in the marker and the line information, so this
    // check has to come before either is written.
    if (!isQuotablePath(path)) {
        run_.report(scanner_, scanner_.line(), token.text, messages::kUnquotableName);
        return 0;
    }
    run_.out.includeMarker(path, run_.cIncludeMarkers());
    // A missing file keeps its marker, is reported, and does not end the parse.
    if (!text) {
        run_.report(scanner_, scanner_.line(), token.text, toolchain::ErrorCodeText(toolchain::ERR_FILE_NOT_FOUND));
        return 0;
    }
    ++run_.includeDepth;
    int result = run_.processFile(path, *text);
    // Taken back before the result is looked at, so the depth is right on failure as well.
    --run_.includeDepth;
    if (result != 0)
        return result;
    // The pairs that follow count this file's lines again, so it is named anew.
    run_.out.fileLine(scanner_.fileName());
    return 0;
}

// Reported unless the parser is still recovering from the last error; the
// token is dropped and the parse goes on with the next item, unless it was
// the end of the file.
int Parser::syntaxError(const Token &token)
{
    if (token.kind == TokenKind::Fatal)
        return scanner_.status();
    // Errors during recovery are silent, but each one starts the count of three over, so a run of
    // bad tokens gives a single report.
    if (recovering_ == 0) {
        run_.report(scanner_, scanner_.line(), currentToken(), messages::kSyntaxError, false);
        ++syntaxErrors_;
    }
    recovering_ = 3;
    lastScanned_ = false;
    // 1 stops the parse at the end of the file, where no next item can follow; 0 lets it go on.
    return token.kind == TokenKind::EndOfFile ? 1 : 0;
}

}  // namespace mendle_core
