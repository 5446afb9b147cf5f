// Operand expressions: a text copied and prepared (quoted characters,
// keyword operators, blanks, parenthesised groups cut out), then split at
// the operator of lowest precedence, recursively. Every result is signed
// 32-bit and wraps; a bad part of an expression counts as 0.

#include "assembly.h"
#include "text.h"

#include "petrel/asm/predefined_names.h"

#include <climits>

namespace petrel {
namespace {

// Counted in prepared characters, where a quoted character takes four. PrepareExpression stops
// copying once this length is reached, and the rest of the operand does not take part.
constexpr std::size_t kOperandLength = 70;
// SymbolValue reads at most this many characters of a name, so the lookup ignores what follows
// them.
constexpr std::size_t kNameLength = 32;
// Counted without the base letter but with leading zeros, and the same for each base.
constexpr std::size_t kMaxDigits = 20;

// Operators of the prepared text that have no character of their own.
constexpr char kQuotedChar = '\x01';  // then its code in three decimal digits
constexpr char kHigh = '\x02';
constexpr char kLow = '\x03';
constexpr char kNotEqual = '\x04';
// A parenthesised group: '@' then this plus its index.
constexpr unsigned char kGroupBase = 0x80;

// Lowest precedence first: the first one found splits the text.
constexpr std::string_view kBinaryOperators = "+-*/%^&|<>=\x04";

// Used to count operators and to spot one in front. The HIGH and LOW marks are included here but
// are not in kBinaryOperators, so they act as prefixes and do not split a text.
constexpr bool isOperator(char c)
{
    return kBinaryOperators.find(c) != std::string_view::npos || c == kHigh || c == kLow;
}

constexpr bool isDelimiter(char c)
{
    return c == ' ' || c == '\t' || c == '(' || c == ')' || c == '+' || c == '-' || c == '%' || c == '/' || c == ',';
}

constexpr bool isNumberChar(char c) { return isDigit(c) || (c >= 'A' && c <= 'F') || c == 'H' || c == 'O' || c == 'Q'; }

// The dot belongs to names so that a bit reference such as FLAGS.3 reaches SymbolValue in one
// piece.
constexpr bool isNameChar(char c) { return isLetter(c) || isDigit(c) || c == '_' || c == '.'; }

// 99 lies above the bases 2, 8, 10 and 16, so a base letter in the middle of a number fails the
// digit test in Number.
constexpr int digitValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 99;
}

// Raises by repeated squaring, with unsigned arithmetic so that overflow wraps instead of being
// undefined. For 3^5 the exponent bits 101 multiply in 3 and then 81, giving 243. An exponent of 0
// gives 1, also for base 0.
std::int32_t power(std::int32_t base, std::int32_t exponent)
{
    if (exponent < 0) {
        if (base == 1)
            return 1;
        if (base == -1)
            return exponent % 2 ? -1 : 1;
        return 0;  // the fraction truncated
    }
    std::uint32_t result = 1;
    std::uint32_t factor = static_cast<std::uint32_t>(base);
    for (std::uint32_t e = static_cast<std::uint32_t>(exponent); e != 0; e >>= 1) {
        if (e & 1)
            result *= factor;
        factor *= factor;
    }
    return static_cast<std::int32_t>(result);
}

// Applies one binary operator. Division or remainder by zero gives 0 without a message, and
// comparisons give 1 or 0. The default case is the not-equal mark.
std::int32_t combine(char op, std::int32_t a, std::int32_t b)
{
    switch (op) {
    case '+': return wrapAdd(a, b);
    case '-': return wrapSub(a, b);
    case '*': return wrapMul(a, b);
    case '/':
        if (b == 0)
            return 0;
        // INT32_MIN / -1 does not fit in 32 bits and is undefined in C++, so the wrapped result is
        // returned directly.
        return a == INT32_MIN && b == -1 ? INT32_MIN : a / b;
    case '%':
        // A remainder by -1 is 0 for every dividend, and computing it for INT32_MIN would be
        // undefined.
        if (b == 0 || b == -1)
            return 0;
        return a % b;
    case '^': return power(a, b);
    case '&': return a & b;
    case '|': return a | b;
    case '<': return a < b;
    case '>': return a > b;
    case '=': return a == b;
    default: return a != b;
    }
}

// The keyword operator that stands as a whole token at text[i], if any.
struct Keyword {
    std::string_view word;
    char op;
};
// AND, OR and MOD turn into the same characters as their symbolic forms, so the evaluator treats
// "X AND Y" and "X & Y" alike. The words are in upper case because the text has been converted by
// then.
constexpr Keyword kKeywords[] = {{"HIGH", kHigh}, {"LOW", kLow}, {"AND", '&'}, {"OR", '|'}, {"MOD", '%'}};

const Keyword *keywordAt(std::string_view text, std::size_t i)
{
    // Every keyword begins with one of these: most places end here.
    const char first = text[i];
    if (first != 'H' && first != 'L' && first != 'A' && first != 'O' && first != 'M')
        return nullptr;
    // Together with the test at the end of the word, this keeps names whole: HIGHEST is not read
    // as HIGH, because an E follows.
    if (i > 0 && !isDelimiter(text[i - 1]))
        return nullptr;
    for (const Keyword &k : kKeywords) {
        const std::size_t end = i + k.word.size();
        if (text.substr(i, k.word.size()) == k.word && (end == text.size() || isDelimiter(text[end])))
            return &k;
    }
    return nullptr;
}

}  // namespace

// The entry point for operand values: prepares the text, then evaluates it recursively. The views
// passed down point into expression_ and subexpressions_, so neither may change until Evaluate
// returns. A second call overwrites both, along with the call count and bitReference_.
std::int32_t Assembly::EvaluateOperand(std::string_view text)
{
    PrepareExpression(text);
    evaluatorCalls_ = 0;
    bitReference_ = false;
    std::int32_t value = Evaluate(expression_);
    // Brings a small negative value into the unsigned range of the operand, once: -1 becomes 255,
    // or 65535 when sixteenBit_ is set. A value below that range stays negative, such as -300,
    // which becomes -44, so a later range check can still notice it.
    if (value < 0)
        value = wrapAdd(value, sixteenBit_ ? 0x10000 : 0x100);
    return value;
}

// Evaluates without reporting to the listing of errors, then restores the three flags it changed.
// The prepared text, evaluatorCalls_ and bitReference_ are not restored and describe this
// evaluation afterwards.
std::int32_t Assembly::EvaluateQuietly(std::string_view text, bool sixteenBit)
{
    const bool wasQuiet = quiet_;
    const bool wasSixteenBit = sixteenBit_;
    const bool wasDefinition = definitionContext_;
    quiet_ = true;
    sixteenBit_ = sixteenBit;
    definitionContext_ = false;
    const std::int32_t value = EvaluateOperand(text);
    quiet_ = wasQuiet;
    sixteenBit_ = wasSixteenBit;
    definitionContext_ = wasDefinition;
    return value;
}

// Runs the quiet evaluation with errors redirected into message. The text decides success, not the
// value, since a bad part counts as 0 and 0 is also a valid result. The previous capture target is
// put back, so a surrounding capture continues.
std::optional<std::int32_t> Assembly::EvaluateChecked(std::string_view text, bool sixteenBit, std::string &message)
{
    message.clear();
    std::string *const wasCaptured = captured_;
    captured_ = &message;
    const std::int32_t value = EvaluateQuietly(text, sixteenBit);
    captured_ = wasCaptured;
    if (!message.empty())
        return std::nullopt;
    return value;
}

bool Assembly::EvaluatorMayReport() const
{
    // A capture takes precedence over quiet_, which is what lets EvaluateChecked collect errors
    // from a quiet evaluation. Otherwise pass 1 stays silent, as names defined further down are
    // still unknown, except in a definition context.
    return captured_ != nullptr || (!quiet_ && (pass_ == 2 || definitionContext_));
}

void Assembly::EvaluatorError(std::string text)
{
    if (captured_ == nullptr)
        ReportAsmError(text);
    else if (captured_->empty())
        *captured_ = std::move(text);
}

// Leaves the evaluator a text without blanks or parentheses. For "#HIGH (Tab + 1),A" the # and
// everything from the comma on are left out, HIGH becomes its mark, and the group "TAB+1" moves to
// subexpressions_[0]. What remains in expression_ is the HIGH mark, an @ and the mark of group 0.
void Assembly::PrepareExpression(std::string_view operand)
{
    // The operand up to its comma or the end of the statement, upper case
    // but for quoted characters.
    // Both steps write into buffers sized for the longest operand, a
    // character at a time without a check of the string's room.
    std::string &copy = operandCopy_;
    // The loop checks the length before writing up to four characters. Starting at 69 it can end
    // at 73, which the four extra places cover.
    copy.resize(kOperandLength + 4);
    char *out = copy.data();
    std::size_t n = 0;
    std::size_t p = skipBlanks(operand, 0);
    if (p < operand.size() && operand[p] == '#')
        ++p;
    while (p < operand.size() && n < kOperandLength) {
        // Tested ahead of the comma and the end of the statement, so a quoted comma is data and
        // not a separator. The character also keeps its case: 'a' becomes the mark and 097. The
        // step of 3 passes both quotes and the character.
        if (quotedCharAt(operand, p)) {
            // Its code, read in decimal whatever the radix.
            const auto code = static_cast<unsigned char>(operand[p + 1]);
            out[n++] = kQuotedChar;
            out[n++] = static_cast<char>('0' + code / 100);
            out[n++] = static_cast<char>('0' + code / 10 % 10);
            out[n++] = static_cast<char>('0' + code % 10);
            p += 3;
            continue;
        }
        if (operand[p] == ',' || endsStatement(operand[p]))
            break;
        // Bytes outside ASCII belong to no notation; they could pass for
        // the marks of groups.
        const char c = operand[p++];
        out[n++] = static_cast<unsigned char>(c) < 0x80 ? toUpper(c) : '?';
    }
    copy.resize(n);

    // Keyword operators, then the blanks go.
    std::string &text = expression_;
    // Each replacement writes one character for one or more read, so the result cannot outgrow the
    // copy.
    text.resize(copy.size());
    char *kept = text.data();
    std::size_t k = 0;
    // Keywords must be found while the blanks are still there, since blanks delimit them: "X AND
    // Y" without blanks would be the single name XANDY.
    for (std::size_t i = 0; i < copy.size();) {
        if (const Keyword *keyword = keywordAt(copy, i)) {
            kept[k++] = keyword->op;
            i += keyword->word.size();
        } else if (i + 1 < copy.size() &&
                   ((copy[i] == '<' && copy[i + 1] == '>') || (copy[i] == '!' && copy[i + 1] == '='))) {
            // One mark for the pair prevents < and > from being taken as two separate comparisons.
            kept[k++] = kNotEqual;
            i += 2;
        } else {
            if (!isBlank(copy[i]))
                kept[k++] = copy[i];
            ++i;
        }
    }
    text.resize(k);

    // Innermost groups first: each becomes '@' and its index.
    subexpressions_.clear();
    // The first closing parenthesis and the last opening one before it enclose an innermost group.
    // "(1+(2*3))" stores "2*3" as group 0, then "1+" with the reference to group 0 as group 1. The
    // loop ends when no pair is left; a parenthesis without a partner stays in the text.
    for (;;) {
        std::size_t open = std::string::npos;
        std::size_t close = std::string::npos;
        for (std::size_t i = 0; i < text.size() && close == std::string::npos; ++i) {
            if (text[i] == '(')
                open = i;
            else if (text[i] == ')' && open != std::string::npos)
                close = i;
        }
        if (close == std::string::npos)
            break;
        subexpressions_.push_back(text.substr(open + 1, close - open - 1));
        // The operand length allows at most 35 pairs, so the index added to 80h stays within one
        // byte.
        const char group[2] = {'@', static_cast<char>(kGroupBase + subexpressions_.size() - 1)};
        text.replace(open, close - open + 1, group, 2);
    }
}

// Splits the text at one operator, evaluates both sides and combines them; a text without
// operators goes to Primary. In "2+3*4" the + is tried first, so 3*4 is evaluated as the right
// side and the result is 14.
std::int32_t Assembly::Evaluate(std::string_view text)
{
    ++evaluatorCalls_;
    std::size_t operators = 0;
    for (char c : text)
        operators += isOperator(c);
    if (operators == 0)
        return Primary(text);
    const bool prefix = isOperator(text.front());
    if (prefix && operators == 1)
        return Prefix(text.front(), text.substr(1));
    if (text.size() >= 3) {
        for (char op : kBinaryOperators) {
            // Searching from the end makes equal operators group to the left: "10-2-3" splits at
            // the second minus into 8 and 3, giving 5. The start position excludes an operator in
            // last place, and one at index 0 is a prefix, so both sides of a split have text.
            const std::size_t at = text.rfind(op, text.size() - 2);
            if (at == std::string_view::npos || at == 0)
                continue;
            const std::int32_t left = Evaluate(text.substr(0, at));
            const std::int32_t right = Evaluate(text.substr(at + 1));
            return combine(op, left, right);
        }
    }
    return prefix ? Prefix(text.front(), text.substr(1)) : Primary(text);
}

// Binary operators are split off before a prefix is applied, so HIGH 1234H+1 is 12h + 1 = 13h. LOW
// 1234H gives 34h. The masks keep HIGH and LOW within one byte for negative values too.
std::int32_t Assembly::Prefix(char op, std::string_view rest)
{
    const std::int32_t value = Evaluate(rest);
    switch (op) {
    case '-': return wrapSub(0, value);
    case kHigh: return (value >> 8) & 0xFF;
    case kLow: return value & 0xFF;
    default: return value;  // '+', and any other operator in front
    }
}

// Evaluates a text that was not split further, judging its kind by the first character. Empty
// text, as left by "()", counts as 0 without a message.
std::int32_t Assembly::Primary(std::string_view text)
{
    if (text.empty())
        return 0;
    const char first = text.front();
    if (isDigit(first))
        return Number(text);
    if (first == '$')
        return locationCounter_;
    if (first == '\'')
        return text.size() > 1 ? static_cast<unsigned char>(text[1]) : 0;
    if (first == kQuotedChar) {
        std::int32_t code = 0;
        // Reads back the three decimal digits written by PrepareExpression: 065 gives 65. A dot
        // and a digit after them select a bit of that value.
        for (std::size_t i = 1; i < 4 && i < text.size(); ++i)
            code = code * 10 + (text[i] - '0');
        if (text.size() > 5 && text[4] == '.' && isDigit(text[5]))
            return BitAddress(code, text[5] - '0');
        return code;
    }
    if (first == '@') {
        // A character below the group marks gives a negative difference, which becomes a huge
        // index in size_t. The single bounds test below therefore rejects it along with a lone @
        // and an unknown group.
        const std::size_t group = text.size() > 1 ? static_cast<unsigned char>(text[1]) - kGroupBase : SIZE_MAX;
        return group < subexpressions_.size() ? Evaluate(subexpressions_[group]) : 0;
    }
    return SymbolValue(text);
}

// Expects text that starts with a digit, as Primary ensures; otherwise taken could be 0 and
// text[taken - 1] would lie before the text.
std::int32_t Assembly::Number(std::string_view text)
{
    std::size_t taken = 0;
    while (taken < text.size() && isNumberChar(text[taken]))
        ++taken;
    // The last character names the base; without one every character is a
    // digit of the default radix.
    int base = radix_;
    std::size_t digits = taken - 1;
    // B and D are also hexadecimal digits, but in last place they name the base even when the
    // default radix is 16: 1B is binary 1. 0FFH gives 255 and 101B gives 5.
    switch (text[taken - 1]) {
    case 'B': base = 2; break;
    case 'D': base = 10; break;
    case 'H': base = 16; break;
    case 'O':
    case 'Q': base = 8; break;
    default: digits = taken; break;
    }
    if (digits > kMaxDigits) {
        if (EvaluatorMayReport())
            EvaluatorError(" Number to large to convert");
        return 0;
    }
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        int digit = digitValue(text[i]);
        // A bad digit counts as 0 and the conversion goes on: 12B is reported for its 2 and yields
        // binary 10, which is 2.
        if (digit >= base) {
            if (EvaluatorMayReport())
                EvaluatorError(" Invalid digit (for base " + std::to_string(base) + ") in number");
            digit = 0;
        }
        value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
    }
    // The scan stops at a dot, so 20H.3 has the value 20h here and passes it on with bit 3.
    if (taken + 1 < text.size() && text[taken] == '.' && isDigit(text[taken + 1]))
        return BitAddress(static_cast<std::int32_t>(value), text[taken + 1] - '0');
    return static_cast<std::int32_t>(value);
}

// Looks the name up in a fixed order: symbols, labels, predefined registers, predefined bits. A
// symbol or label of the program thus hides a predefined name spelt the same.
std::int32_t Assembly::SymbolValue(std::string_view text)
{
    std::size_t length = 0;
    while (length < text.size() && length < kNameLength && isNameChar(text[length]))
        ++length;
    const std::string_view name = text.substr(0, length);
    if (!name.empty()) {
        if (const SymbolNode *symbol = symbols_.FindSymbol(name))
            return symbol->value;
        if (const SymbolTables::Label *label = symbols_.FindLabel(name))
            return label->value;
        if (std::optional<int> sfr = FindPredefinedSfr(name))
            return *sfr;
        if (std::optional<int> bit = FindPredefinedBit(name))
            return *bit;
        // Reached when the full name is unknown. FLAGS.3 then takes the value of the symbol FLAGS
        // with bit 3; labels are not tried for the part before the dot.
        const std::size_t dot = name.rfind('.');
        if (dot != std::string_view::npos && dot > 0 && dot + 1 < name.size() && isDigit(name[dot + 1])) {
            if (const SymbolNode *symbol = symbols_.FindSymbol(name.substr(0, dot)))
                return BitAddress(symbol->value, name[dot + 1] - '0');
        }
    }
    // An unknown name still yields 0, so evaluation continues with the rest of the expression. If
    // the text does not begin with a name character, the message shows the text itself.
    if (EvaluatorMayReport())
        EvaluatorError(" Undefined symbol/label: " + std::string(name.empty() ? text : name));
    return 0;
}

}  // namespace petrel
