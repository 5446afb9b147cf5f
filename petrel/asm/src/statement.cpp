// The statement scanner: what the first word of a line is, and the lines
// a false conditional skips.

#include "assembly.h"
#include "keywords.h"
#include "text.h"

namespace petrel {
namespace {

// A longer word is cut here. The character after the cut is then no separator, so HandleLine
// reports the statement as invalid instead of accepting a shortened name.
constexpr std::size_t kWordLength = 31;

constexpr bool endsWord(char c) { return isBlank(c) || c == ',' || c == ':' || c == ';'; }

// A word of a statement, upper case, on the stack.
class Word {
public:
    // The view points into this object, so the next read() changes what it shows.
    std::string_view view() const { return {chars_, size_}; }
    operator std::string_view() const { return view(); }
    bool empty() const { return size_ == 0; }

    // The word at text[start] (at most 31 characters); returns the position
    // after it.
    std::size_t read(std::string_view text, std::size_t start)
    {
        std::size_t i = start;
        // The length test comes before the store, which keeps the index within chars_.
        while (i < text.size() && i - start < kWordLength && !endsWord(text[i])) {
            chars_[i - start] = toUpper(text[i]);
            ++i;
        }
        size_ = i - start;
        return i;
    }

private:
    char chars_[kWordLength];
    std::size_t size_ = 0;
};

std::size_t readWord(std::string_view text, std::size_t start, Word &word) { return word.read(text, start); }

}  // namespace

// Takes labels off the front of the line until a statement, a comment or the line's end is left.
// DefineLabel does not move programCounter_, so in "a: b: NOP" both labels get the address of the
// NOP.
Assembly::LineAction Assembly::HandleLine()
{
    const std::string_view line = current_.line;
    statementBytes_.clear();
    Word word;
    std::size_t p = 0;
    for (;;) {
        p = skipBlanks(line, p);
        // A line that is blank or holds only labels or a comment still goes to the listing in pass
        // 2, with no statement bytes.
        if (p >= line.size() || endsStatement(line[p])) {
            locationCounter_ = statementAddress_ = programCounter_;
            if (pass_ == 2)
                ListStatement();
            return LineAction::Next;
        }
        const std::size_t end = readWord(line, p, word);
        // NUL stands for the end of the line, so the tests below need no separate bounds check.
        const char after = end < line.size() ? line[end] : '\0';
        // A lone ':' gives an empty word and falls through to the error; DefineLabel reads the
        // first character of its name and needs one.
        if (after == ':' && !word.empty()) {
            DefineLabel(word);
            p = end + 1;
            continue;
        }
        if (!word.empty() && (after == '\0' || isBlank(after) || after == ';'))
            return HandleWord(word, p, end);
        ReportInvalid(word);
        return LineAction::Next;
    }
}

// Tries the word as a mnemonic, then as a directive, then as a '$' include, and last as a symbol
// name. A mnemonic or directive therefore can't be defined as a symbol. The word must not be
// empty, which HandleLine checks.
Assembly::LineAction Assembly::HandleWord(std::string_view word, std::size_t start, std::size_t end)
{
    const std::string_view line = current_.line;
    const std::string_view operands = line.substr(skipBlanks(line, end));
    locationCounter_ = statementAddress_ = programCounter_;
    if (const int row = FindMnemonic(word); row >= 0) {
        Encode(row, operands);
        if (pass_ == 2)
            ListStatement();
        return LineAction::Next;
    }
    if (const int directive = FindDirective(word); directive >= 0)
        return RunDirective(directive, operands);
    // The name is cut from the line and not from the word, which is upper case: "$Lib.inc" passes
    // on "Lib.inc" with its letter case kept.
    if (word.front() == '$')
        return Include(line.substr(start + 1, end - start - 1));
    // Looked up before the statement runs, since afterwards a name just defined would look known
    // as well.
    HandleSymbolStatement(word, end, symbols_.FindSymbol(word) != nullptr);
    return LineAction::Next;
}

void Assembly::HandleSymbolStatement(std::string_view name, std::size_t after, bool known)
{
    const std::string_view line = current_.line;
    Word second;
    const std::size_t end = readWord(line, skipBlanks(line, after), second);
    static constexpr std::pair<std::string_view, DefinitionKind> kDefinitions[] = {{"EQU", DefinitionKind::Equ},
                                                                                   {"SET", DefinitionKind::Set},
                                                                                   {"BIT", DefinitionKind::Bit},
                                                                                   {"DS", DefinitionKind::Ds},
                                                                                   {"DD", DefinitionKind::Dd}};
    const DefinitionKind *kind = nullptr;
    for (const auto &[word, k] : kDefinitions)
        if (second.view() == word)
            kind = &k;
    // Definitions are evaluated in pass 1 only; pass 2 just lists the line. An unknown name
    // without a definition word was reported in pass 1 and is left out of the listing here.
    if (pass_ == 2) {
        if (known || kind != nullptr)
            ListStatement();
        return;
    }
    if (kind == nullptr) {
        ReportInvalid(name);
        return;
    }
    const std::string copy(name);
    DefineSymbol(copy, *kind, line.substr(skipBlanks(line, end)));
    // Follows DefineSymbol's own report for a symbol defined twice. A name that clashes with a
    // label gets only that first report, as known covers symbols alone.
    if (known)
        ReportAsmError(" Symbol already defined -> " + copy);
}

void Assembly::ReportInvalid(std::string_view word)
{
    // Both passes scan the same statement, so reporting in one of them keeps the message from
    // appearing twice.
    if (pass_ == 1)
        ReportAsmError(" Invalid instruction -> " + std::string(word));
}

// Lists the line in pass 2 but defines no label and encodes nothing, so programCounter_ stays as
// it was.
Assembly::LineAction Assembly::HandleSkippedLine()
{
    const std::string_view line = current_.line;
    if (pass_ == 2) {
        statementBytes_.clear();
        statementAddress_ = programCounter_;
        ListStatement();
    }
    Word word;
    std::size_t end = readWord(line, skipBlanks(line, 0), word);
    // Looks past one label, so "L1: ENDIF" also ends the skipping, though L1 itself is not
    // defined.
    if (end < line.size() && line[end] == ':')
        readWord(line, skipBlanks(line, end + 1), word);
    if (word.view() == "ELSE" || word.view() == "ENDIF")
        skipping_ = false;
    return LineAction::Next;
}

}  // namespace petrel
